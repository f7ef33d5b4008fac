// Fuzz target: the places answer over trees of arbitrary bytes, against the
// sample gazetteer and its tables. A tree that reads is answered in every
// format, and a reader of each must accept what it writes: JSON and
// GeoJSON by nlohmann-json, each GeoJSON id once, the map by expat, the
// text kept off the terminal's control bytes; the tree given back reads
// again with the same number of events.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "expect.h"
#include "gedcom/gedcom_file.h"
#include "read_back.h"
#include "tree_answers/places_answer.h"

namespace {

const PlaceMatcher& sample_matcher() {
  static PlaceMatcher matcher;
  static bool loaded = [] {
    const std::string data = std::string(VELMORAN_SOURCE_DIR) + "/data/";
    std::string error;
    return load_place_matcher(data + "parish.dat", data + "chapman-codes.tsv",
                              data + "place-names.tsv", &matcher, &error);
  }();
  expect(loaded);
  return matcher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view tree(reinterpret_cast<const char*>(data), size);
  PlacesRequest request;
  request.matcher = &sample_matcher();
  request.tree_name = "tree.ged";
  for (const PlacesFormatInfo& format : PLACES_FORMATS) {
    request.format = format.format;
    PlacesResult result = answer_places(tree, request);
    if (result.status == PlacesStatus::bad_tree) return 0;
    expect(result.status != PlacesStatus::file_fault);
    const std::string& body = result.body;
    switch (format.format) {
      case PlacesFormat::text:
        expect(safe_for_a_terminal(body));
        break;
      case PlacesFormat::json:
        expect(nlohmann::json::accept(body));
        break;
      case PlacesFormat::geojson: {
        nlohmann::json collection = nlohmann::json::parse(body, nullptr, false);
        expect(!collection.is_discarded());
        std::set<long> ids;
        for (const nlohmann::json& feature : collection["features"]) {
          expect(ids.insert(feature["id"].get<long>()).second);
        }
        break;
      }
      case PlacesFormat::svg:
        expect(expat_accepts(body));
        break;
      case PlacesFormat::gedcom: {
        GedcomRead again = read_gedcom(body);
        expect(again.status == GedcomStatus::ok);
        expect(again.file.places.size() == result.answer.events);
        break;
      }
      case PlacesFormat::csv:
      case PlacesFormat::geojsonseq:
        break;
    }
  }
  return 0;
}
