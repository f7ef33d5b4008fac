// The neighbours command as a process: on a small gazetteer whose cells can
// be worked out by hand (parishes on a square grid 5 km apart, where each
// cell is the square round its parish), and on the sample, where every
// parish that a parish lists as a neighbour lists it back.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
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

const std::string SAMPLE =
    std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat";

// A grid of parishes 5 km apart round MIDDLE (AAA) at grid (400, 300), one
// more parish in MIDDLE's square, and a MIDDLE of county BBB alone, 100 km
// away. No coast lies beside it: the cells are cut by their discs alone.
const std::vector<FixtureParish> GRID = {
    {"EAST", "AAA", "ENG", "SK0500", 405, 300},
    {"MIDDLE", "AAA", "ENG", "SK0000", 400, 300},
    {"MIDDLE", "BBB", "ENG", "TF0000", 500, 300},
    {"MIDDLE SQUARE", "AAA", "ENG", "SK0000", 400, 300},
    {"NORTH", "AAA", "ENG", "SK0005", 400, 305},
    {"NORTH EAST", "AAA", "ENG", "SK0505", 405, 305},
    {"NORTH WEST", "AAA", "ENG", "SJ9505", 395, 305},
    {"SOUTH", "AAA", "ENG", "SK0095", 400, 295},
    {"SOUTH EAST", "AAA", "ENG", "SK0595", 405, 295},
    {"SOUTH WEST", "AAA", "ENG", "SJ9595", 395, 295},
    {"WEST", "AAA", "ENG", "SJ9500", 395, 300},
};

struct GridGazetteer {
  TempDir dir;
  GridGazetteer() { write_gazetteer(dir.file("parish.dat"), GRID); }

  RunResult run(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"neighbours"};
    all.insert(all.end(), args.begin(), args.end());
    return run_program(dir.path, "", VELMORAN_TOOL_BIN, all);
  }
};

RunResult sample(const std::vector<std::string>& args) {
  TempDir dir;
  std::vector<std::string> all = {"neighbours", "--file", SAMPLE};
  all.insert(all.end(), args.begin(), args.end());
  return run_program(dir.path, "", VELMORAN_TOOL_BIN, all);
}

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The parishes of a json answer: the centre first, then those of its
// square, then its neighbours.
json parishes_of(const RunResult& r) {
  json answer = json::parse(r.out, nullptr, false);
  EXPECT_FALSE(answer.is_discarded()) << r.out;
  if (answer.is_discarded()) return json::array();
  EXPECT_EQ(answer["command"], "neighbours");
  return answer["parishes"];
}

std::string name_of(const json& parish) {
  return parish["name"].get<std::string>() + " " +
         parish["county"].get<std::string>();
}

TEST(Neighbours, OnAGridEachParishHasTheCellsThatShareAnEdgeWithItsOwn) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  struct Case {
    std::vector<std::string> args;
    std::string centre;
    std::vector<std::string> sharing;  // its square, and so its cell
    std::set<std::string> neighbours;
    double border_km;  // of every neighbour; 0 where not worked out
  };
  const std::set<std::string> round_middle = {"EAST AAA", "NORTH AAA",
                                              "SOUTH AAA", "WEST AAA"};
  const Case cases[] = {
      {{"MIDDLE", "--county", "AAA"},
       "MIDDLE AAA",
       {"MIDDLE SQUARE AAA"},
       round_middle,
       5},
      {{"MIDDLE", "--pick", "1"},
       "MIDDLE AAA",
       {"MIDDLE SQUARE AAA"},
       round_middle,
       5},
      // The other parish of the square has the same cell.
      {{"MIDDLE SQUARE"}, "MIDDLE SQUARE AAA", {"MIDDLE AAA"}, round_middle, 5},
      {{"--start", "MIDDLE S"},
       "MIDDLE SQUARE AAA",
       {"MIDDLE AAA"},
       round_middle,
       5},
      // A corner's cell meets the middle's at a point only.
      {{"NORTH EAST"}, "NORTH EAST AAA", {}, {"NORTH AAA", "EAST AAA"}, 0},
      // The cell that holds a position: SK 03 00 is nearer EAST than MIDDLE.
      {{"--at", "SK 03 00"},
       "EAST AAA",
       {},
       {"MIDDLE AAA", "MIDDLE SQUARE AAA", "NORTH EAST AAA", "SOUTH EAST AAA"},
       0},
      {{"--at", "SP 012 991"},
       "MIDDLE AAA",
       {"MIDDLE SQUARE AAA"},
       round_middle,
       5},
  };
  GridGazetteer gazetteer;
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    std::vector<std::string> args = c.args;
    for (const char* a : {"--km", "--format", "json"}) args.push_back(a);
    RunResult r = gazetteer.run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, lon_lat_warning());
    json parishes = parishes_of(r);
    ASSERT_EQ(parishes.size(), 1 + c.sharing.size() + c.neighbours.size());
    EXPECT_EQ(name_of(parishes[0]), c.centre);
    std::vector<std::string> sharing;
    std::set<std::string> neighbours;
    double last = 0;
    for (size_t i = 0; i < parishes.size(); ++i) {
      const json& p = parishes[i];
      bool shares = i <= c.sharing.size();
      EXPECT_EQ(p["shares_cell"], shares) << name_of(p);
      if (shares) {
        if (i > 0) sharing.push_back(name_of(p));
        EXPECT_EQ(p["distance"], 0);
        EXPECT_EQ(p["border"], 0);
        continue;
      }
      neighbours.insert(name_of(p));
      double distance = p["distance"].get<double>();
      EXPECT_GE(distance, last) << "nearest first: " << name_of(p);
      last = distance;
      EXPECT_GT(p["border"].get<double>(), 0) << name_of(p);
      if (c.border_km > 0) {
        EXPECT_NEAR(p["border"].get<double>(), c.border_km, 0.01) << name_of(p);
        EXPECT_NEAR(distance, 5, 0.01) << name_of(p);
      }
    }
    EXPECT_EQ(sharing, c.sharing);
    EXPECT_EQ(neighbours, c.neighbours);
  }
}

TEST(Neighbours, WhatCannotBeAnsweredSaysSoWithItsStatus) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string in_error;  // a piece of the message, from the tool's words
  };
  const Case cases[] = {
      // The BBB parish stands alone: no cell touches its cell.
      {{"MIDDLE", "--pick", "2"}, 1, ""},
      {{"NOWHERE"}, 1, "NOWHERE"},
      // A name of two parishes: they are listed, to be chosen.
      {{"MIDDLE"}, 2, "--county"},
      {{"MIDDLE", "--pick", "3"}, 2, ""},
      // Far from every parish's cell.
      {{"--at", "SK 50 00"}, 1, "SK 50 00"},
      {{}, 2, "NAME"},
      {{"MIDDLE", "EAST"}, 2, "EAST"},
      {{"--at", "SK0300", "MIDDLE"}, 2, "MIDDLE"},
      {{"--at", "SK0300", "--county", "AAA"}, 2, "--county"},
      {{"MIDDLE", "--sorted"}, 2, "--sorted"},
      {{"MIDDLE", "--names", "x"}, 2, "--names"},
      {{"MIDDLE", "--pick", "0"}, 2, "--pick"},
      {{"--at", "XX 00 00"}, 2, "XX 00 00"},
      {{"MIDDLE", "--county", "AAA", "--format", "pdf"}, 2, "pdf"},
  };
  GridGazetteer gazetteer;
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    RunResult r = gazetteer.run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.in_error), std::string::npos) << r.err;
    if (c.status == 2) {
      EXPECT_EQ(r.out, "");
    }
  }
  // The file is named in what is wrong with it.
  RunResult r = run_program(gazetteer.dir.path, "", VELMORAN_TOOL_BIN,
                            {"neighbours", "--file", "missing.dat", "MIDDLE"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("missing.dat"), std::string::npos) << r.err;
}

TEST(Neighbours, EveryFormatCarriesTheSameParishesAndTheirBorders) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  GridGazetteer gazetteer;
  const std::vector<std::string> middle = {"MIDDLE", "--county", "AAA"};
  // Text: the parish, the one of its square, and a table of neighbours.
  RunResult text = gazetteer.run(middle);
  ASSERT_EQ(text.status, 0) << text.err;
  size_t table = text.out.find("+-");
  ASSERT_NE(table, std::string::npos) << text.out;
  EXPECT_EQ(text.out.rfind("Parish of MIDDLE", 0), 0u) << text.out;
  EXPECT_NE(text.out.substr(0, table).find("MIDDLE SQUARE"), std::string::npos)
      << text.out;
  for (const char* name : {"EAST", "NORTH", "SOUTH", "WEST"}) {
    EXPECT_NE(text.out.find(std::string("| ") + name + " "), std::string::npos)
        << name;
  }
  // 5 km is 3.11 miles, the default unit.
  EXPECT_EQ(count_occurrences(text.out, "   3.11 "), 4) << text.out;

  // CSV: a row a parish, the two columns of cells last.
  std::vector<std::string> args = middle;
  for (const char* a : {"--format", "csv", "--km"}) args.push_back(a);
  RunResult csv = gazetteer.run(args);
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(csv.out, &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(records.size(), 7u);
  const std::vector<std::string>& header = records[0].fields;
  ASSERT_GE(header.size(), 2u);
  EXPECT_EQ(header[header.size() - 2], "shares_cell");
  EXPECT_EQ(header.back(), "border");
  EXPECT_EQ(records[2].fields.at(0), "MIDDLE SQUARE");
  EXPECT_EQ(records[2].fields[header.size() - 2], "yes");
  for (size_t i = 3; i < records.size(); ++i) {
    EXPECT_EQ(records[i].fields[header.size() - 2], "no");
    EXPECT_EQ(records[i].fields.back(), "5.00");
  }

  // GeoJSON: a feature a parish, the centre marked.
  args = middle;
  for (const char* a : {"--format", "geojson"}) args.push_back(a);
  RunResult geojson = gazetteer.run(args);
  ASSERT_EQ(geojson.status, 0) << geojson.err;
  json collection = json::parse(geojson.out, nullptr, false);
  ASSERT_FALSE(collection.is_discarded()) << geojson.out;
  ASSERT_EQ(collection["features"].size(), 6u);
  EXPECT_EQ(collection["features"][0]["properties"]["centre"], true);
  EXPECT_EQ(collection["features"][1]["properties"]["shares_cell"], true);
  EXPECT_EQ(collection["features"][2]["properties"]["shares_cell"], false);

  // SVG: the cells outlined, the centre's once for the two parishes of its
  // square, whose dots stand side by side.
  args = middle;
  for (const char* a : {"--format", "svg"}) args.push_back(a);
  RunResult svg = gazetteer.run(args);
  ASSERT_EQ(svg.status, 0) << svg.err;
  SvgDocument map = read_svg(svg.out);
  ASSERT_TRUE(map.well_formed) << map.error;
  EXPECT_EQ(map.of_class("cell centre-cell").size(), 1u);
  EXPECT_EQ(map.of_class("cell").size(), 4u);
  std::vector<const SvgElement*> dots = map.of_class("parish");
  ASSERT_EQ(dots.size(), 6u);
  std::set<std::pair<double, double>> places;
  for (const SvgElement* dot : dots) {
    places.insert({number_attribute(*dot, "cx"), number_attribute(*dot, "cy")});
  }
  EXPECT_EQ(places.size(), 6u);
  // The centre's cell is the square round it, and holds both its dots.
  std::vector<std::vector<SvgPoint>> centre_cell =
      svg_path_rings(map.of_class("cell centre-cell")[0]->attributes.at("d"));
  EXPECT_NEAR(rings_area(centre_cell), 25, 0.1);
  for (const SvgElement* dot : dots) {
    bool middle_dot = dot->title.rfind("MIDDLE", 0) == 0;
    EXPECT_EQ(inside_rings(centre_cell, number_attribute(*dot, "cx"),
                           number_attribute(*dot, "cy")),
              middle_dot)
        << dot->title;
  }
  EXPECT_EQ(map.of_class("title").at(0)->text,
            "4 parishes next to MIDDLE (AAA, SK0000)");
}

// On the sample, with the coast: every neighbour that Bath lists lists Bath
// back, with the same border, and none is farther than two discs' width.
TEST(Neighbours, OnTheSampleANeighbourListsTheParishBack) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  RunResult bath = sample({"BATH", "--km", "--format", "json"});
  ASSERT_EQ(bath.status, 0) << bath.err;
  json parishes = parishes_of(bath);
  ASSERT_GT(parishes.size(), 3u);
  long bath_record = parishes[0]["record"];
  for (size_t i = 1; i < parishes.size(); ++i) {
    const json& p = parishes[i];
    SCOPED_TRACE(name_of(p));
    EXPECT_LE(p["distance"].get<double>(), 30);
    std::string ref = p["map_ref"];
    // The centre of the neighbour's square lies in its own cell.
    RunResult back = sample({"--at", ref, "--km", "--format", "json"});
    ASSERT_EQ(back.status, 0) << back.err;
    json theirs = parishes_of(back);
    bool listed = false;
    for (const json& q : theirs) {
      if (q["record"] != bath_record) continue;
      listed = true;
      EXPECT_NEAR(q["border"].get<double>(), p["border"].get<double>(), 0.011);
      EXPECT_NEAR(q["distance"].get<double>(), p["distance"].get<double>(),
                  0.011);
    }
    EXPECT_TRUE(listed);
  }
}

TEST(Neighbours, ABuildWithoutCellsSaysSo) {
  if (cells_available()) GTEST_SKIP() << "this build has cells";
  GridGazetteer gazetteer;
  RunResult r = gazetteer.run({"MIDDLE", "--county", "AAA"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(BUILT_WITHOUT_GEOS), std::string::npos) << r.err;
  // A wrong command line is still a wrong command line.
  EXPECT_EQ(gazetteer.run({}).status, 2);
}

}  // namespace
