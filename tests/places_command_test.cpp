// The command places as a process: family trees in temporary folders beside
// a copy of the sample gazetteer and its tables, every format read back,
// the tree given back byte for byte but for the lines added, and the exit
// statuses of trees found whole, in part, and of wrong command lines.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cells/parish_cells.h"
#include "gazetteer_files/csv_reader.h"
#include "harness.h"
#include "lon_lat_build.h"
#include "svg_document.h"

namespace {

using nlohmann::json;

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";

// A folder with the sample gazetteer, its tables and the trees of a test.
struct TreeFolder {
  TempDir dir;
  TreeFolder() {
    for (const char* name :
         {"parish.dat", "chapman-codes.tsv", "place-names.tsv"}) {
      write_file(dir.file(name), read_file(DATA + name));
    }
  }
  std::string add(const std::string& name, const std::string& content) {
    write_file(dir.file(name), content);
    return dir.file(name);
  }
  RunResult places(std::vector<std::string> args,
                   const std::string& input = "") {
    args.insert(args.begin(), "places");
    return run_program(dir.path, input, VELMORAN_TOOL_BIN, args);
  }
};

// A tree of one person whose events are at `places` (each "PLACE" or
// "PLACE|LATI|LONG" for a MAP the file gives).
std::string tree_of(const std::vector<std::string>& places,
                    const std::string& end = "\n") {
  std::string tree = "0 HEAD" + end + "1 GEDC" + end + "2 VERS 5.5.1" + end +
                     "1 CHAR UTF-8" + end + "0 @I1@ INDI" + end;
  for (const std::string& place : places) {
    size_t bar = place.find('|');
    tree += "1 RESI" + end + "2 PLAC " + place.substr(0, bar) + end;
    if (bar != std::string::npos) {
      size_t second = place.find('|', bar + 1);
      tree += "3 MAP" + end + "4 LATI " +
              place.substr(bar + 1, second - bar - 1) + end + "4 LONG " +
              place.substr(second + 1) + end;
    }
  }
  return tree + "0 TRLR" + end;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// The row of the text answer's table whose place is `place`.
std::string text_row(const std::string& out, const std::string& place) {
  for (const std::string& line : lines_of(out)) {
    if (line.size() > place.size() &&
        line.compare(line.size() - place.size(), place.size(), place) == 0 &&
        line[line.size() - place.size() - 1] == ' ') {
      return line;
    }
  }
  return "";
}

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The sample tree in data/: its distinct places and events counted from
// its PLAC lines.
struct SampleCounts {
  size_t places = 0;
  size_t events = 0;
};

SampleCounts count_places(const std::string& tree) {
  std::set<std::string> distinct;
  SampleCounts counts;
  for (std::string line : lines_of(tree)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("2 PLAC ", 0) == 0) {
      distinct.insert(line.substr(7));
      ++counts.events;
    }
  }
  counts.places = distinct.size();
  return counts;
}

// Each place text of the sample tree and what the rules of the matching
// make of it.
struct PlaceCase {
  const char* place;
  const char* outcome;
  const char* match;
  const char* parish;  // "" where no one parish is named
};

const PlaceCase SAMPLE_PLACES[] = {
    {"Freshford, Somerset, England", "found", "exact", "FRESHFORD"},
    {"Bath, Somersetshire", "found", "exact", "BATH"},
    {"Bathford, Avon, England", "found", "exact", "BATHFORD"},
    {"Bradford on Avon, Wiltshire", "found", "variant", "BRADFORD-ON-AVON"},
    {"Chippenham, Wilts", "found", "county narrowed", "CHIPPENHAM"},
    {"St. Ives, Cornwall", "found", "variant", "ST IVES"},
    {"Saint Ives, Cornwall, England", "found", "variant", "ST IVES"},
    {"Stratford upon Avon, Warwickshire", "found", "variant",
     "STRATFORD-UPON-AVON"},
    {"Kings Lynn, Norfolk", "found", "variant", "KING'S LYNN"},
    {"Gt. Yarmouth, Norfolk", "found", "variant", "GREAT YARMOUTH"},
    {"Lt. Walsingham, Norfolk", "found", "variant", "LITTLE WALSINGHAM"},
    {"Halifax, Yorkshire", "found", "exact", "HALIFAX"},
    {"Durham, Co. Durham", "found", "exact", "DURHAM"},
    {"Preston, Lancs", "found", "county narrowed", "PRESTON"},
    {"Frome, Somerset", "differs", "exact", "FROME"},
    {"Trowbrige, Wiltshire", "not found", "", ""},
    {"Newport", "ambiguous", "exact", ""},
    {"Boston, Massachusetts, USA", "outside", "", ""},
    {"Paris, France", "outside", "", ""},
};

TEST(PlacesCommand, TheSampleTreesPlacesAsText) {
  TreeFolder folder;
  const std::string tree = read_file(DATA + "sample-tree.ged");
  folder.add("sample-tree.ged", tree);
  RunResult run = folder.places({"sample-tree.ged"});
  ASSERT_EQ(run.status, 1) << run.err;  // some places are not found
  for (const PlaceCase& c : SAMPLE_PLACES) {
    SCOPED_TRACE(c.place);
    std::string row = text_row(run.out, c.place);
    ASSERT_FALSE(row.empty()) << run.out;
    // Without longitude and latitude no MAP can be measured against.
    const std::string outcome =
        std::string(c.outcome) == "differs" && !lon_lat_available() ? "found"
                                                                    : c.outcome;
    EXPECT_TRUE(has(row, "  " + outcome + "  ")) << row;
    if (*c.match != '\0') {
      EXPECT_TRUE(has(row, std::string("  ") + c.match + "  ")) << row;
    }
    if (*c.parish != '\0') {
      EXPECT_TRUE(has(row, std::string("  ") + c.parish + "  ")) << row;
    }
  }
  // The misspelt places and the place of several parishes come again
  // below, with what was probably meant.
  EXPECT_TRUE(
      has(run.out, "  Trowbrige, Wiltshire: perhaps TROWBRIDGE (WIL, "));
  EXPECT_TRUE(has(run.out, "  Devizis, Wilts: perhaps DEVIZES (WIL, "));
  EXPECT_TRUE(has(run.out, "  Newport: one of NEWPORT ("));
  // The title and the summary count what the tree holds.
  SampleCounts counts = count_places(tree);
  size_t found = 0;
  for (const std::string& line : lines_of(run.out)) {
    if (has(line, "  found  ") || has(line, "  differs  ")) ++found;
  }
  EXPECT_EQ(lines_of(run.out).front(), std::to_string(counts.places) +
                                           " places of sample-tree.ged, " +
                                           std::to_string(found) + " found");
  EXPECT_TRUE(has(lines_of(run.out).back(),
                  std::to_string(counts.places) + " places in " +
                      std::to_string(counts.events) + " events: "));
}

// Tree, formats, status: every place found is 0, any not found is 1, in
// every format.
TEST(PlacesCommand, StatusByTreeAndFormat) {
  const std::string whole =
      tree_of({"Bath, Somerset", "Freshford, Somerset, England"});
  const std::string part = tree_of({"Bath, Somerset", "Nowhere at all"});
  const std::string abroad = tree_of({"Bath", "Boston, Massachusetts, USA"});
  struct Case {
    const std::string* tree;
    int status;
  };
  const Case cases[] = {{&whole, 0}, {&part, 1}, {&abroad, 1}};
  for (const char* format :
       {"text", "csv", "json", "geojson", "geojsonseq", "svg", "gedcom"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(format) + "\n" + *c.tree);
      TreeFolder folder;
      folder.add("tree.ged", *c.tree);
      RunResult run = folder.places({"--format", format, "tree.ged"});
      EXPECT_EQ(run.status, c.status) << run.err;
      EXPECT_FALSE(run.out.empty());
      EXPECT_EQ(run.err, lon_lat_warning());
    }
  }
}

TEST(PlacesCommand, WrongCommandLinesAndTreesThatCannotBeRead) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;  // a part of what standard error says
  };
  const Case cases[] = {
      {{}, 2, "places needs TREE.ged"},
      {{"a.ged", "b.ged"}, 2, "places needs TREE.ged, not also 'b.ged'"},
      {{"--format", "kml", "tree.ged"},
       2,
       "--format 'kml': not one of text, csv, json, geojson, geojsonseq, "
       "svg, gedcom"},
      {{"--sorted", "tree.ged"}, 2, "unknown option '--sorted'"},
      {{"--format", "gedcom", "--output", "tree.ged", "tree.ged"},
       2,
       "tree.ged: not written: it is the tree being read"},
      {{"missing.ged"}, 1, "missing.ged: cannot read: "},
      {{"not-gedcom.ged"}, 1, "not-gedcom.ged: "},
      {{"--file", "none.dat", "tree.ged"}, 1, "none.dat"},
      {{"--format", "gedcom", "--output", "out.ged", "not-gedcom.ged"},
       1,
       "not-gedcom.ged: "},
      {{"--output", "out.txt", "--file", "none.dat", "tree.ged"},
       1,
       "none.dat"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    TreeFolder folder;
    const std::string tree = tree_of({"Bath, Somerset"});
    folder.add("tree.ged", tree);
    folder.add("not-gedcom.ged", "name,county\nBath,SOM\n");
    RunResult run = folder.places(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_TRUE(has(run.err, c.message)) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    // Nothing is ever written over the tree, and no answer, whole or in
    // part, is left behind.
    EXPECT_EQ(read_file(folder.dir.file("tree.ged")), tree);
    EXPECT_EQ(files_in(folder.dir.path).size(), 5u);
  }
}

// The tree given back: the input is what the output is without the lines
// added, which are a MAP with its LATI and LONG under each place found
// that has no MAP of its own, in the file's line ends.
TEST(PlacesCommand, TheTreeGivenBackHoldsOnlyAddedLines) {
  SKIP_WITHOUT_LON_LAT();
  const std::string sample = read_file(DATA + "sample-tree.ged");
  const std::string lf = tree_of(
      {"Bath, Somerset", "Nowhere at all", "Wells, Somerset|N51.2094|W2.6470"});
  const std::string cr = tree_of({"Bath, Somerset", "Penzance"}, "\r");
  // Windows-1252 and ANSEL bytes stay as they were: an e acute in each.
  const std::string ansi =
      "0 HEAD\r\n1 CHAR ANSI\r\n0 @I1@ INDI\r\n1 NAME Ren\xE9 /Hale/\r\n"
      "1 BIRT\r\n2 PLAC Wells, Somerset\r\n0 TRLR\r\n";
  const std::string ansel =
      "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME Ren\xE2"
      "e /Hale/\n"
      "1 BIRT\n2 PLAC Wells, Somerset\n0 TRLR\n";
  for (const std::string* tree : {&sample, &lf, &cr, &ansi, &ansel}) {
    TreeFolder folder;
    folder.add("tree.ged", *tree);
    RunResult run = folder.places({"--format", "gedcom", "tree.ged"});
    ASSERT_TRUE(run.status == 0 || run.status == 1) << run.err;
    RunResult csv = folder.places({"--format", "csv", "tree.ged"});
    const char end = tree == &cr ? '\r' : '\n';
    // Split both at the line end the tree uses.
    auto split = [end](const std::string& text) {
      std::vector<std::string> lines;
      size_t at = 0;
      while (at < text.size()) {
        size_t stop = text.find(end, at);
        lines.push_back(text.substr(at, stop + 1 - at));
        at = stop + 1;
      }
      return lines;
    };
    std::vector<std::string> in = split(*tree), out = split(run.out);
    std::string kept;
    size_t added = 0;
    const std::regex lati("4 LATI [NS][0-9]+\\.[0-9]{4}\r?[\r\n]");
    const std::regex longi("4 LONG [EW][0-9]+\\.[0-9]{4}\r?[\r\n]");
    for (size_t i = 0; i < out.size(); ++i) {
      if (out[i].rfind("3 MAP", 0) == 0 && i + 2 < out.size() &&
          std::regex_match(out[i + 1], lati) &&
          std::regex_match(out[i + 2], longi) &&
          (kept.empty() || !has(*tree, kept + out[i]))) {
        ++added;
        i += 2;
        continue;
      }
      kept += out[i];
    }
    EXPECT_EQ(kept, *tree);
    // One MAP for each event whose place was found and had none: the csv
    // answer says which places were found.
    std::vector<CsvProblem> problems;
    std::vector<CsvRecord> records = parse_csv(csv.out, &problems);
    std::set<std::string> found;
    for (size_t r = 1; r < records.size(); ++r) {
      if (records[r].fields.at(2) == "found") {
        found.insert(records[r].fields.at(0));
      }
    }
    size_t wanted = 0;
    for (size_t i = 0; i < in.size(); ++i) {
      std::string line = in[i];
      while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
      }
      bool has_map = i + 1 < in.size() && in[i + 1].rfind("3 MAP", 0) == 0;
      if (line.rfind("2 PLAC ", 0) == 0 && found.count(line.substr(7)) &&
          !has_map) {
        ++wanted;
      }
    }
    EXPECT_EQ(added, wanted);
    EXPECT_GT(added, 0u);
  }
}

TEST(PlacesCommand, TheTreeWrittenToAFileIsWhatStandardOutputGets) {
  TreeFolder folder;
  const std::string tree = tree_of({"Bath, Somerset", "Nowhere at all"});
  folder.add("tree.ged", tree);
  RunResult out = folder.places({"--format", "gedcom", "tree.ged"});
  RunResult file = folder.places(
      {"--format", "gedcom", "--output", "enriched.ged", "tree.ged"});
  EXPECT_EQ(file.status, 1);
  EXPECT_EQ(file.out, "");
  EXPECT_EQ(read_file(folder.dir.file("enriched.ged")), out.out);
  // From standard input the same.
  RunResult piped = folder.places({"--format", "gedcom", "-"}, tree);
  EXPECT_EQ(piped.out, out.out);
  EXPECT_EQ(read_file(folder.dir.file("tree.ged")), tree);
}

// The file's own MAP: within 5 km of the parish it is found and its
// distance shown; farther, the place differs.
TEST(PlacesCommand, AMapOfTheFileFarFromItsParishDiffers) {
  SKIP_WITHOUT_LON_LAT();
  struct Case {
    const char* place;
    const char* outcome;
    double km_at_least, km_at_most;
  };
  // BATH is the square ST7464: about 51.38 N, 2.37 W.
  const Case cases[] = {
      {"Bath, Somerset|N51.3790|W2.3678", "found", 0, 0.1},
      {"Bath, Somerset|N51.4000|W2.3678", "found", 2.0, 2.6},
      {"Bath, Somerset|N51.4500|W2.3678", "differs", 7.5, 8.5},
      {"Bath, Somerset|S51.3790|W2.3678", "differs", 11000, 12000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    TreeFolder folder;
    folder.add("tree.ged", tree_of({c.place}));
    RunResult run = folder.places({"--format", "json", "--km", "tree.ged"});
    EXPECT_EQ(run.status, 0) << run.err;
    json answer = json::parse(run.out);
    ASSERT_EQ(answer["places"].size(), 1u);
    const json& place = answer["places"][0];
    EXPECT_EQ(place["outcome"], c.outcome);
    EXPECT_EQ(answer["unit"], "km");
    double km = place["map"]["distance"].get<double>();
    EXPECT_GE(km, c.km_at_least);
    EXPECT_LE(km, c.km_at_most);
    RunResult miles = folder.places({"--format", "json", "tree.ged"});
    json in_miles = json::parse(miles.out);
    EXPECT_NEAR(in_miles["places"][0]["map"]["distance"].get<double>(),
                km * 0.6214, 0.02);
    RunResult text = folder.places({"--km", "tree.ged"});
    EXPECT_TRUE(has(text.out, "From MAP (km)")) << text.out;
  }
}

// The answers of the machine formats agree with one another on the
// sample tree: a record per distinct place, a feature per parish found.
TEST(PlacesCommand, EveryFormatOfTheSampleTree) {
  TreeFolder folder;
  const std::string tree = read_file(DATA + "sample-tree.ged");
  folder.add("sample-tree.ged", tree);
  SampleCounts counts = count_places(tree);

  RunResult csv = folder.places({"--format", "csv", "sample-tree.ged"});
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(csv.out, &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(records.size(), counts.places + 1);
  EXPECT_EQ(records[0].fields.at(0), "place");
  std::map<std::string, std::string> parish_of;  // found places' parishes
  size_t events = 0;
  for (size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& f = records[r].fields;
    events += std::stoul(f.at(1));
    if (f.at(2) == "found" || f.at(2) == "differs") parish_of[f[0]] = f.at(4);
  }
  EXPECT_EQ(events, counts.events);

  RunResult js = folder.places({"--format", "json", "sample-tree.ged"});
  json answer = json::parse(js.out);
  EXPECT_EQ(answer["command"], "places");
  EXPECT_EQ(answer["events"], counts.events);
  EXPECT_EQ(answer["places"].size(), counts.places);
  size_t outcomes = 0;
  for (const auto& [key, value] : answer["summary"].items()) {
    if (key != "places") outcomes += value.get<size_t>();
  }
  EXPECT_EQ(outcomes, counts.places);
  for (const json& place : answer["places"]) {
    if (place["outcome"] == "ambiguous") {
      EXPECT_GE(place["candidates"].size(), 2u);
      EXPECT_TRUE(place["parish"].is_null());
    }
    if (place["outcome"] == "not found") {
      EXPECT_LE(place["suggestions"].size(), 3u);
    }
  }

  std::set<std::string> parishes;
  for (const auto& entry : parish_of) parishes.insert(entry.second);
  RunResult geo = folder.places({"--format", "geojson", "sample-tree.ged"});
  json collection = json::parse(geo.out);
  EXPECT_EQ(collection["type"], "FeatureCollection");
  const json& features = collection["features"];
  EXPECT_EQ(features.size(), parishes.size());
  std::set<long> ids;
  size_t feature_events = 0;
  for (const json& feature : features) {
    ids.insert(feature["id"].get<long>());
    const json& properties = feature["properties"];
    size_t sum = 0;
    for (const json& n : properties["place_events"]) sum += n.get<size_t>();
    EXPECT_EQ(properties["events"], sum);
    EXPECT_EQ(properties["places"].size(), properties["place_events"].size());
    for (const json& text : properties["places"]) {
      EXPECT_EQ(parish_of[text.get<std::string>()], properties["name"]);
    }
    feature_events += sum;
    if (lon_lat_available()) {
      EXPECT_EQ(feature["geometry"]["type"], "Point");
    } else {
      EXPECT_TRUE(feature["geometry"].is_null());
    }
  }
  EXPECT_EQ(ids.size(), features.size());  // ids unique

  RunResult seq = folder.places({"--format", "geojsonseq", "sample-tree.ged"});
  std::vector<std::string> texts = lines_of(seq.out);
  ASSERT_EQ(texts.size(), features.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(texts[i].front(), '\x1e');
    EXPECT_EQ(json::parse(texts[i].substr(1)), features[i]);
  }

  RunResult svg = folder.places({"--format", "svg", "sample-tree.ged"});
  SvgDocument map = read_svg(svg.out);
  ASSERT_TRUE(map.well_formed) << map.error;
  std::vector<const SvgElement*> dots = map.of_class("parish");
  EXPECT_EQ(dots.size(), parishes.size());
  std::vector<const SvgElement*> titles = map.of_class("title");
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(titles.front()->text,
            std::to_string(counts.places) + " places of sample-tree.ged, " +
                std::to_string(parish_of.size()) + " found");
  // A dot of several events is larger than a dot of one.
  double one = 0, several = 0;
  for (const SvgElement* dot : dots) {
    double r = number_attribute(*dot, "r");
    if (has(dot->title, ", 1 event")) one = r;
    if (has(dot->title, ", 4 events")) several = r;
  }
  EXPECT_GT(one, 0);
  EXPECT_GT(several, one);
  EXPECT_GT(feature_events, 0u);
}

// A parish without a grid position is named but has no position: no
// place of it is found whole, none is given a MAP, and its row still names
// the parish.
TEST(PlacesCommand, AParishWithoutAGridPositionHasNone) {
  TreeFolder folder;
  write_file(
      folder.dir.file("parish.dat"),
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164) +
          record_line("MIDDLE NOWHERE", "SOM", "ENG", "", "    ", "    "));
  const std::string tree = tree_of({"Bath, Somerset", "Middle Nowhere"});
  folder.add("tree.ged", tree);
  RunResult text = folder.places({"tree.ged"});
  EXPECT_EQ(text.status, 1) << text.err;
  std::string row = text_row(text.out, "Middle Nowhere");
  EXPECT_TRUE(has(row, "  no position  ")) << text.out;
  EXPECT_TRUE(has(row, "  MIDDLE NOWHERE  ")) << row;
  EXPECT_TRUE(has(text_row(text.out, "Bath, Somerset"), "  found  "));

  RunResult js = folder.places({"--format", "json", "tree.ged"});
  json answer = json::parse(js.out);
  EXPECT_EQ(answer["summary"]["no_position"], 1);
  EXPECT_TRUE(answer["places"][1]["parish"]["grid_x"].is_null());

  RunResult geo = folder.places({"--format", "geojson", "tree.ged"});
  EXPECT_EQ(json::parse(geo.out)["features"].size(), 1u);  // BATH alone

  RunResult ged = folder.places({"--format", "gedcom", "tree.ged"});
  size_t maps = 0;
  for (size_t at = ged.out.find("3 MAP"); at != std::string::npos;
       at = ged.out.find("3 MAP", at + 1)) {
    ++maps;
  }
  EXPECT_EQ(maps, lon_lat_available() ? 1u : 0u);
}

// The places map has the county areas of every other map, each county in
// the colour that the gazetteer gives it on them all.
TEST(PlacesCommand, TheMapOfATreeHasTheCountyAreasAndColoursOfEveryMap) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  TreeFolder folder;
  folder.add("sample-tree.ged", read_file(DATA + "sample-tree.ged"));
  RunResult places = folder.places({"--format", "svg", "sample-tree.ged"});
  ASSERT_EQ(places.status, 1) << places.err;  // the sample misses some
  EXPECT_FALSE(has(places.err, "no county areas")) << places.err;
  SvgDocument map = read_svg(places.out);
  ASSERT_TRUE(map.well_formed) << map.error << places.err;
  std::map<std::string, std::string> fills = area_fills(map);
  ASSERT_FALSE(fills.empty());
  // Every dot stands in its county's area, filled in the dot's colour.
  std::vector<const SvgElement*> dots = map.of_class("parish");
  ASSERT_FALSE(dots.empty());
  for (const SvgElement* dot : dots) {
    std::string county = dot->title.substr(dot->title.find(", ") + 2, 3);
    ASSERT_EQ(fills.count(county), 1u) << dot->title;
    const SvgElement& group = map.elements[static_cast<size_t>(dot->parent)];
    EXPECT_EQ(group.attributes.at("fill"), fills[county]) << dot->title;
  }
  // A map of the whole country from the same gazetteer colours each of
  // those counties alike.
  RunResult near = run_program(folder.dir.path, "", VELMORAN_TOOL_BIN,
                               {"near", "BATH", "600", "--format", "svg"});
  ASSERT_EQ(near.status, 0) << near.err;
  SvgDocument country = read_svg(near.out);
  ASSERT_TRUE(country.well_formed) << country.error;
  std::map<std::string, std::string> country_fills = area_fills(country);
  for (const auto& [county, fill] : fills) {
    ASSERT_EQ(country_fills.count(county), 1u) << county;
    EXPECT_EQ(country_fills[county], fill) << county;
  }
}

TEST(PlacesCommand, HelpNamesEveryFormat) {
  TreeFolder folder;
  RunResult run = folder.places({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(lines_of(run.out).front(),
            "Usage: velmoran-gazetteer places [OPTION]... TREE.ged");
  for (const char* word : {"text", "csv", "json", "geojson", "geojsonseq",
                           "svg", "gedcom", "--output", "--km", "--miles"}) {
    EXPECT_TRUE(has(run.out, word)) << word;
  }
}

}  // namespace
