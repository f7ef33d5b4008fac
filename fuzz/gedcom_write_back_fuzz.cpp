// Fuzz target: the GEDCOM write-back over every file that reads. What it
// writes reads back with the same places, each given a position now on
// the map with it, and differs from the file only by the lines it added.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "expect.h"
#include "gedcom/gedcom_file.h"
#include "gedcom/gedcom_write_back.h"

namespace {

// A position that four decimals hold exactly, different for each place;
// every third place is given none.
std::optional<GedcomPosition> position_of(size_t index) {
  if (index % 3 == 2) return std::nullopt;
  double step = static_cast<double>(index % 720) * 0.25;
  return GedcomPosition{step / 4 - 45, 90 - step};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GedcomRead read = read_gedcom(bytes);
  if (read.status != GedcomStatus::ok) return 0;
  std::string out;
  GedcomWrite write =
      write_gedcom_positions(bytes, read.file, position_of, &out);
  expect(write.status == GedcomStatus::ok);
  GedcomRead again = read_gedcom(out);
  expect(again.status == GedcomStatus::ok);
  expect(again.file.encoding == read.file.encoding);
  expect(again.file.places.size() == read.file.places.size());
  size_t added = 0;
  for (size_t i = 0; i < read.file.places.size(); ++i) {
    const GedcomPlace& before = read.file.places[i];
    const GedcomPlace& after = again.file.places[i];
    expect(after.text == before.text && after.date == before.date &&
           after.event == before.event && after.owner == before.owner &&
           after.family == before.family);
    std::optional<GedcomPosition> given = position_of(i);
    if (before.map_line != 0 || !given) {
      expect(after.has_map == before.has_map &&
             after.latitude == before.latitude &&
             after.longitude == before.longitude);
      continue;
    }
    ++added;
    expect(after.has_map && after.latitude == given->latitude &&
           after.longitude == given->longitude);
  }
  expect(write.added == added);
  expect(again.file.lines >= read.file.lines + 3 * static_cast<long>(added));
  expect(out.size() > size || added == 0);
  return 0;
}
