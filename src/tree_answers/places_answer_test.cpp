// The places answer on the sample gazetteer: place texts that hold what
// each format must write safely (commas, quotes, formula starts, control
// bytes, markup) read back by each format's own
// reader; a parish named by several texts is one feature and one dot; a
// tree that is not GEDCOM is refused with nothing written.
#include "tree_answers/places_answer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gazetteer_files/csv_reader.h"
#include "read_back.h"

namespace {

using nlohmann::json;

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";

const PlaceMatcher& sample_matcher() {
  static PlaceMatcher matcher;
  static bool loaded = [] {
    std::string error;
    return load_place_matcher(DATA + "parish.dat", DATA + "chapman-codes.tsv",
                              DATA + "place-names.tsv", &matcher, &error);
  }();
  EXPECT_TRUE(loaded);
  return matcher;
}

std::string tree_of(const std::vector<std::string>& places) {
  std::string tree = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n";
  for (const std::string& place : places) {
    tree += "1 BIRT\n2 PLAC " + place + "\n";
  }
  return tree + "0 TRLR\n";
}

PlacesResult answer(const std::string& tree, PlacesFormat format) {
  PlacesRequest request;
  request.matcher = &sample_matcher();
  request.tree_name = "tree.ged";
  request.format = format;
  return answer_places(tree, request);
}

// Texts that every format must carry without breaking: each with the
// parish it names, so that they are also written as properties of a
// feature and as the titles of dots.
const char* const HOSTILE_PLACES[] = {
    "Bath, Somerset",         "=HYPERLINK(\"x\"), Bath, Somerset",
    "\"Bath\", Somerset",     "<b>Bath</b> & co, Bath, Somerset",
    "Bath\x1b[31m, Somerset", "Bath \xC2\x85 here, Bath, Somerset",
};

TEST(PlacesAnswer, HostileTextsReadBackInEveryFormat) {
  std::vector<std::string> places(std::begin(HOSTILE_PLACES),
                                  std::end(HOSTILE_PLACES));
  const std::string tree = tree_of(places);

  PlacesResult text = answer(tree, PlacesFormat::text);
  ASSERT_NE(text.status, PlacesStatus::bad_tree) << text.message;
  EXPECT_TRUE(safe_for_a_terminal(text.body));

  PlacesResult csv = answer(tree, PlacesFormat::csv);
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(csv.body, &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(records.size(), places.size() + 1);
  EXPECT_EQ(records[1].fields.at(0), "Bath, Somerset");
  // A text that a spreadsheet would take for a formula is kept as text.
  EXPECT_EQ(records[2].fields.at(0), "'=HYPERLINK(\"x\"), Bath, Somerset");
  EXPECT_EQ(records[3].fields.at(0), "\"Bath\", Somerset");
  for (const CsvRecord& record : records) {
    EXPECT_TRUE(safe_for_a_terminal(record.fields.at(0)));
  }

  json answer_json = json::parse(answer(tree, PlacesFormat::json).body);
  ASSERT_EQ(answer_json["places"].size(), places.size());
  EXPECT_EQ(answer_json["places"][3]["place"],
            "<b>Bath</b> & co, Bath, Somerset");
  EXPECT_EQ(answer_json["places"][4]["place"], "Bath\x1b[31m, Somerset");

  json collection = json::parse(answer(tree, PlacesFormat::geojson).body);
  EXPECT_EQ(collection["features"].size(), 1u);  // those found are BATH

  PlacesResult svg = answer(tree, PlacesFormat::svg);
  EXPECT_TRUE(expat_accepts(svg.body));
  EXPECT_NE(svg.body.find(" events</title>"), std::string::npos);
}

// Outcomes as the rules give them, each with the status of the answer:
// all found, or not.
TEST(PlacesAnswer, StatusFollowsTheOutcomes) {
  struct Case {
    std::vector<std::string> places;
    PlacesStatus status;
    size_t found;
  };
  const Case cases[] = {
      {{"Bath, Somerset"}, PlacesStatus::all_found, 1},
      {{"Bath, Somerset", "Bath, Somerset"}, PlacesStatus::all_found, 1},
      {{"Bath, Somerset", "Nowhere Special"}, PlacesStatus::not_all, 1},
      {{"Newport"}, PlacesStatus::not_all, 0},
      {{"Paris, France"}, PlacesStatus::not_all, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.places.front());
    PlacesResult result = answer(tree_of(c.places), PlacesFormat::text);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(places_found(result.answer), c.found);
    EXPECT_EQ(result.answer.events, c.places.size());
    EXPECT_EQ(result.body.substr(0, result.body.find('\n')),
              std::to_string(result.answer.places.size()) +
                  " places of tree.ged, " + std::to_string(c.found) + " found");
  }
}

TEST(PlacesAnswer, ATreeThatIsNotGedcomIsRefused) {
  for (PlacesFormat format : {PlacesFormat::text, PlacesFormat::gedcom}) {
    for (const char* bytes :
         {"", "name,county\nBath,SOM\n", "0 HEAD\n3 PLAC Bath\n0 TRLR\n"}) {
      SCOPED_TRACE(bytes);
      PlacesResult result = answer(bytes, format);
      EXPECT_EQ(result.status, PlacesStatus::bad_tree);
      EXPECT_FALSE(result.message.empty());
      EXPECT_TRUE(result.body.empty());
      EXPECT_TRUE(result.answer.places.empty());
    }
  }
}

TEST(PlacesAnswer, TheFormatTableNamesEachFormatOnce) {
  EXPECT_EQ(places_format_names(),
            "text, csv, json, geojson, geojsonseq, svg, gedcom");
  for (const PlacesFormatInfo& info : PLACES_FORMATS) {
    ASSERT_NE(places_format_named(info.name), nullptr);
    EXPECT_EQ(places_format_named(info.name)->format, info.format);
    EXPECT_EQ(&places_format(info.format), &info);
  }
  EXPECT_EQ(places_format_named("GEDCOM")->format, PlacesFormat::gedcom);
  EXPECT_EQ(places_format_named("kml"), nullptr);
}

}  // namespace
