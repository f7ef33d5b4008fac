// The tool's maps of the sample gazetteer, with the land outline and the
// county names beside it in data/: read back as XML and checked as a reader
// would look at them, and rendered to PNG.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "answers/text_measure.h"
#include "cells/cells_module.h"
#include "cells/parish_cells.h"
#include "harness.h"
#include "lon_lat_build.h"
#include "svg_document.h"

namespace {

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";

// What a map with county areas says of them.
const char* const AREAS_NOTE =
    "Areas drawn from the nearest parish's position, not historic boundaries";

// Each run gets its own temporary working directory, gone when this returns; what the tests need
// is in the returned result. The default gazetteer has the outline and county names beside it,
// while a test that passes another path chooses what lies there.
RunResult tool(const std::vector<std::string>& args,
               const std::string& gazetteer = DATA + "parish.dat") {
  TempDir dir;
  std::vector<std::string> all = args;
  all.push_back("--file");
  all.push_back(gazetteer);
  return run_program(dir.path, "", VELMORAN_TOOL_BIN, all);
}

SvgDocument sample_map(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  all.push_back("--format");
  all.push_back("svg");
  RunResult r = tool(all);
  EXPECT_EQ(r.status, 0) << r.err;
  // Any warning fails the test, so a run expected to warn has to call tool() and read_svg()
  // itself. The checks here are EXPECT because gtest's ASSERT cannot be used in a function that
  // returns a value.
  EXPECT_EQ(r.err, "");
  SvgDocument map = read_svg(r.out);
  EXPECT_TRUE(map.well_formed) << map.error;
  return map;
}

// Centre names come first, then the other labels. The pointers lead into `map`, which must stay
// alive while they are used.
std::vector<const SvgElement*> labels_of(const SvgDocument& map) {
  std::vector<const SvgElement*> all = map.of_class("centre-name");
  for (const SvgElement* e : map.of_class("label")) all.push_back(e);
  return all;
}

// The name a label gives, without the county added to a name that occurs
// twice.
std::string label_name(const std::string& text) {
  // "WICK (CAI)" becomes "WICK". The search from the right cuts at the last bracket, and
  // text.back() is reached only once " (" was found, so never on an empty text.
  size_t open = text.rfind(" (");
  return open != std::string::npos && text.back() == ')' ? text.substr(0, open)
                                                         : text;
}

// The names of the `count` parishes nearest to `name`, by the tool's sort.
std::vector<std::string> nearest(const std::vector<std::string>& near_args,
                                 size_t count) {
  std::vector<std::string> args = near_args;
  // --sorted puts the nearest first, and csv puts the name in the first field, which is cut at the
  // first comma below.
  for (const char* a : {"--sorted", "--format", "csv"}) args.push_back(a);
  RunResult r = tool(args);
  EXPECT_EQ(r.status, 0) << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);  // the header
  std::vector<std::string> names;
  // Stops early when the answer is shorter than `count`, so a caller that needs them all checks
  // the size.
  while (names.size() < count && std::getline(lines, line)) {
    names.push_back(line.substr(0, line.find(',')));
  }
  return names;
}

// The maps of every command; neighbours in a build with cells.
const std::vector<std::vector<std::string>> SAMPLE_MAPS = [] {
  std::vector<std::vector<std::string>> maps = {
      {"near", "BATH", "30"},
      {"near", "YORK", "50", "--km"},
      {"near", "WICK", "20", "--county", "CAI"},
      {"near", "DOVER", "15"},
      {"near", "BATH", "600"},
      {"find", "WICK"},
      {"find", "ABB", "--start"},
      {"distance", "BATH", "YORK"},
  };
  // Decided once, while the test program starts; the tests that loop over this list then need no
  // check of their own for the neighbours command.
  if (cells_available()) {
    maps.push_back({"neighbours", "BATH"});
    maps.push_back({"neighbours", "WICK", "--county", "CAI"});
  }
  return maps;
}();

std::string joined(const std::vector<std::string>& args) {
  std::string out;
  for (const std::string& a : args) out += (out.empty() ? "" : " ") + a;
  return out;
}

// Checks the layout by the same width estimate that the map's writer uses, so it shows that the
// boxes as reckoned keep apart, not how a given font draws them.
TEST(SvgMap, EveryDotHasATitleAndNoLabelOverlapsOrLeavesTheFrame) {
  for (const std::vector<std::string>& args : SAMPLE_MAPS) {
    SCOPED_TRACE(joined(args));
    SvgDocument map = sample_map(args);
    std::vector<const SvgElement*> dots = map.of_class("parish");
    ASSERT_FALSE(dots.empty());
    for (const SvgElement* dot : dots) EXPECT_FALSE(dot->title.empty());

    // ASSERT and not EXPECT, as the next line takes element 0 and must not run on an empty list.
    ASSERT_EQ(map.of_class("frame").size(), 1u);
    MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
    ASSERT_EQ(map.of_class("title").size(), 1u);
    MapBox title = svg_text_box(*map.of_class("title")[0]);
    std::vector<MapBox> taken;
    for (const SvgElement* label : labels_of(map)) {
      MapBox box = svg_text_box(*label);
      EXPECT_TRUE(box.inside(frame)) << label->text;
      EXPECT_FALSE(box.overlaps(title)) << label->text;
      // Each label is compared with those before it, which covers every pair once.
      for (const MapBox& other : taken) {
        EXPECT_FALSE(box.overlaps(other)) << label->text;
      }
      taken.push_back(box);
    }
    // Grid values are held against the labels but are not added to `taken`, so they are not
    // compared with one another.
    for (const SvgElement* value : map.of_class("grid-value")) {
      MapBox box = svg_text_box(*value);
      EXPECT_TRUE(box.inside(frame)) << value->text;
      for (const MapBox& other : taken) {
        EXPECT_FALSE(box.overlaps(other)) << value->text;
      }
    }
    // The title fits the map's width.
    std::istringstream view(map.elements[0].attributes["viewBox"]);
    double left = 0, top = 0, width = 0, height = 0;
    // The viewBox holds the left edge, top edge, width and height, in that order, and the root
    // that carries it is element 0. Were it missing, all four would stay 0 and the right edge
    // would fail the check.
    view >> left >> top >> width >> height;
    EXPECT_GE(title.left, left);
    EXPECT_LE(title.right, left + width);
  }
}

// Asks the same question twice, as a map and as a sorted list, and counts how many of the 30
// nearest names are labelled.
TEST(SvgMap, AtThirtyMilesRoundBathMostOfTheNearestAreNamed) {
  SvgDocument map = sample_map({"near", "BATH", "30"});
  std::set<std::string> named;
  for (const SvgElement* label : labels_of(map)) {
    named.insert(label_name(label->text));
  }
  std::vector<std::string> thirty = nearest({"near", "BATH", "30"}, 30);
  ASSERT_EQ(thirty.size(), 30u);
  EXPECT_EQ(thirty[0], "BATH");
  size_t labelled = 0;
  // `named` is a set, so each of the thirty adds 0 or 1; 20 of 30 must be found.
  for (const std::string& name : thirty) labelled += named.count(name);
  EXPECT_GE(labelled, 20u);
  ASSERT_EQ(map.of_class("centre-name").size(), 1u);
  EXPECT_EQ(map.of_class("centre-name")[0]->text, "BATH");
  // The count comes from the sample gazetteer, so a change to data/parish.dat can change this
  // text.
  EXPECT_EQ(map.of_class("title")[0]->text,
            "313 parishes within 30 miles of BATH (SOM, ST7464)");
}

TEST(SvgMap, LandIsDrawnAtWickAndDoverAndUnderEveryParishAtBath) {
  struct Case {
    std::vector<std::string> args;
    // In kilometres, with y negated because SVG's y grows downwards. Bath's ST7464 lies in the
    // square that starts at 300, 100, so it is 374, 164, and half a kilometre more reaches the
    // middle of its square: 374.5, -164.5.
    double x, y;  // the centre's dot
  };
  const Case cases[] = {
      {{"near", "WICK", "20", "--county", "CAI"}, 336.5, -950.5},
      {{"near", "DOVER", "15"}, 631.5, -141.5},
      {{"near", "BATH", "30"}, 374.5, -164.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(joined(c.args));
    SvgDocument map = sample_map(c.args);
    ASSERT_EQ(map.of_class("land").size(), 1u);
    std::vector<std::vector<SvgPoint>> land =
        svg_path_rings(map.of_class("land")[0]->attributes.at("d"));
    EXPECT_TRUE(inside_rings(land, c.x, c.y));
    // The sea is there too, and the map says where the coast comes from.
    MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
    bool sea = false;
    // Samples a grid of about 40 by 40 points over the frame; one outside the land is enough.
    // Without this, land that filled the whole frame would pass the check above.
    for (double x = frame.left; x < frame.right; x += frame.width() / 40) {
      for (double y = frame.top; y < frame.bottom; y += frame.height() / 40) {
        sea = sea || !inside_rings(land, x, y);
      }
    }
    EXPECT_TRUE(sea);
    bool credited = false;
    for (const SvgElement* note : map.of_class("note")) {
      credited = credited || note->text == "Coastline: GSHHG 2.3.7, LGPL";
    }
    EXPECT_TRUE(credited);
    if (c.args[1] != "BATH") continue;
    // Round Bath every parish's kilometre square has land drawn in it.
    for (const SvgElement* dot : map.of_class("parish")) {
      double x = number_attribute(*dot, "cx"), y = number_attribute(*dot, "cy");
      bool land_there = false;
      // Nine points: the dot itself and 0.45 km to each side and corner, just within the square's
      // half kilometre. On a shore the middle may be in water while a corner is on land.
      for (double dx : {0.0, -0.45, 0.45}) {
        for (double dy : {0.0, -0.45, 0.45}) {
          land_there = land_there || inside_rings(land, x + dx, y + dy);
        }
      }
      EXPECT_TRUE(land_there) << dot->title;
    }
  }
}

TEST(SvgMap, TheWholeCountryReadsAsAMapNotASilhouette) {
  SvgDocument map = sample_map({"near", "BATH", "600"});
  std::vector<const SvgElement*> dots = map.of_class("parish");
  // Makes sure that the map is crowded, since the cover check below would pass easily with a few
  // dots.
  ASSERT_GT(dots.size(), 5000u);
  double r = number_attribute(*dots[0], "r");
  // The dots' areas are added up as if none overlapped, so this is the most they can cover. With
  // the least land allowed below, 200000, it must stay under 50000.
  double covered = static_cast<double>(dots.size()) * 3.14159 * r * r;
  double land = rings_area(
      svg_path_rings(map.of_class("land").at(0)->attributes.at("d")));
  EXPECT_GT(land, 200000);  // Great Britain at least, in km²
  EXPECT_LT(covered, land / 4);
}

TEST(SvgMap, TheLegendNamesTheCountiesFromTheTable) {
  SvgDocument map = sample_map({"near", "BATH", "30"});
  std::vector<std::string> entries;
  for (const SvgElement* e : map.of_class("legend-entry")) {
    entries.push_back(e->text);
  }
  EXPECT_NE(std::find(entries.begin(), entries.end(), "SOM  Somerset"),
            entries.end());
  EXPECT_NE(std::find(entries.begin(), entries.end(), "WIL  Wiltshire"),
            entries.end());
}

TEST(SvgMap, TheTitleGivenIsShownWithBytesXmlCannotHoldReplaced) {
  // The & must come back whole through its escape. Byte 0x01 is not allowed in XML 1.0 in any
  // form, so U+FFFD is expected in its place, here as its three UTF-8 bytes.
  SvgDocument map =
      sample_map({"near", "BATH", "5", "--title", "Bath & round \x01 it"});
  EXPECT_EQ(map.of_class("title").at(0)->text, "Bath & round \xEF\xBF\xBD it");
  map = sample_map({"find", "WICK", "--title", ""});  // empty: the map's own
  EXPECT_EQ(map.of_class("title").at(0)->text,
            "3 parishes found for WICK by exact name");
}

TEST(SvgMap, WithoutTheOutlineTheMapSaysSoAndUnderAnotherGridHasNone) {
  TempDir dir;
  // Only the gazetteer is copied, so no outline or county names lie beside it.
  write_file(dir.file("parish.dat"), read_file(DATA + "parish.dat"));
  RunResult r =
      tool({"near", "BATH", "10", "--format", "svg"}, dir.file("parish.dat"));
  ASSERT_EQ(r.status, 0) << r.err;
  SvgDocument map = read_svg(r.out);
  ASSERT_TRUE(map.well_formed) << map.error;
  std::string tool_bin = VELMORAN_TOOL_BIN;
  // The data folder that belongs to the tool's own place. If the outline is there, the tool can
  // find it without one beside the gazetteer, so the checks for a map without land are left out.
  std::string installed = tool_bin.substr(0, tool_bin.rfind('/')) + "/" +
                          VELMORAN_DATA_SUBDIR + "/coast/gb-land.txt";
  if (!file_exists(installed)) {
    EXPECT_TRUE(map.of_class("land").empty());
    std::vector<std::string> notes;
    for (const SvgElement* e : map.of_class("note")) notes.push_back(e->text);
    // The county areas are there, cut by their discs alone.
    std::vector<std::string> wanted = {
        "No land drawn: coast/gb-land.txt not found"};
    // The whole list is compared, so order counts: the note on areas comes before the one on the
    // missing land.
    if (cells_available()) wanted.insert(wanted.begin(), AREAS_NOTE);
    EXPECT_EQ(notes, wanted);
    // Without the county names the legend shows the codes.
    for (const SvgElement* e : map.of_class("legend-entry")) {
      EXPECT_EQ(e->text.size(), 3u) << e->text;
    }
  }

  // A damaged outline: a warning, and the map without land.
  mkdir(dir.file("coast").c_str(), 0755);
  write_file(dir.file("coast/gb-land.txt"), "L 1,2 3\n");
  r = tool({"near", "BATH", "10", "--format", "svg"}, dir.file("parish.dat"));
  // A damaged outline must not fail the command. sample_map() would not do here, as it wants
  // nothing on the error stream.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("coast/gb-land.txt: line 1: "), std::string::npos)
      << r.err;
  map = read_svg(r.out);
  ASSERT_TRUE(map.well_formed) << map.error;
  EXPECT_TRUE(map.of_class("land").empty());

  // A grid given is checked through PROJ, which a build may lack.
  if (!lon_lat_available()) return;
  // Back to the default gazetteer, which has a good outline beside it: if land is missing now, the
  // grid is the reason.
  map = sample_map({"near", "BATH", "10", "--grid", "EPSG:29903"});
  EXPECT_TRUE(map.of_class("land").empty());
  // With no land expected there is also no coastline credit and no complaint about a missing file,
  // so the note on areas is the one that may remain.
  ASSERT_EQ(map.of_class("note").size(), cells_available() ? 1u : 0u);
  if (cells_available()) {
    EXPECT_EQ(map.of_class("note")[0]->text, AREAS_NOTE);
  }
}

// Each sample map renders: rsvg-convert makes a PNG of it.
TEST(SvgMap, TheSampleMapsRenderToPng) {
  // The shell's `command -v` fails when the program is not on the path, and the test is then
  // skipped instead of failed.
  if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "rsvg-convert is not installed (Debian's librsvg2-bin): "
                    "the maps are not rendered";
  }
  TempDir dir;
  // Each map overwrites the files of the one before, and the trace names the arguments of the map
  // that failed.
  for (const std::vector<std::string>& args : SAMPLE_MAPS) {
    SCOPED_TRACE(joined(args));
    std::vector<std::string> all = args;
    all.push_back("--format");
    all.push_back("svg");
    RunResult r = tool(all);
    ASSERT_EQ(r.status, 0) << r.err;
    write_file(dir.file("map.svg"), r.out);
    // The quotes keep a temporary path with blanks in one piece for the shell.
    std::string command = "rsvg-convert '" + dir.file("map.svg") + "' -o '" +
                          dir.file("map.png") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string png = read_file(dir.file("map.png"));
    ASSERT_GT(png.size(), 1000u);
    // The eight bytes that open every PNG file. Together with the size check this shows that an
    // image was written, not that it looks right.
    EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  }
}

// A copy installed under any prefix finds the outline and the county names
// in its own data folder, found from where the tool itself is.
TEST(SvgMap, AnInstalledCopyFindsItsOwnData) {
  TempDir prefix;
  ASSERT_EQ(mkdir(prefix.file("bin").c_str(), 0755), 0);
  std::string tool_copy = prefix.file("bin/velmoran-gazetteer");
  write_file(tool_copy, read_file(VELMORAN_TOOL_BIN));
  // write_file is given the contents alone, so the copy is made executable here before it is run.
  ASSERT_EQ(chmod(tool_copy.c_str(), 0755), 0);
  std::string data = prefix.file("bin/") + VELMORAN_DATA_SUBDIR;
  // mkdir -p makes all the folders on the way, however many levels the subfolder's name has. It
  // runs after bin is made, since the path starts there.
  std::string command = "mkdir -p '" + data + "/coast'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  write_file(data + "/coast/gb-land.txt",
             read_file(DATA + "coast/gb-land.txt"));
  write_file(data + "/chapman-codes.tsv",
             read_file(DATA + "chapman-codes.tsv"));
  // The cells' module, where an installed copy keeps its modules.
  if (cells_available()) {
    // This string hides the helper tool() for the rest of the block. The module is read from the
    // folder of the built tool and keeps its file name in the copy.
    std::string tool = VELMORAN_TOOL_BIN;
    std::string modules = prefix.file("bin/") + VELMORAN_MODULE_DIR;
    command = "mkdir -p '" + modules + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string name = std::string("/") + CELLS_MODULE_NAME;
    write_file(modules + name,
               read_file(tool.substr(0, tool.rfind('/')) + name));
    ASSERT_EQ(chmod((modules + name).c_str(), 0755), 0);
  }
  // The gazetteer lies in the working directory, away from the prefix and without map data beside
  // it. The outline can then not come from next to the gazetteer, and no --file is passed.
  TempDir elsewhere;
  write_file(elsewhere.file("parish.dat"), read_file(DATA + "parish.dat"));
  RunResult r =
      run_program(elsewhere.path, "", tool_copy,
                  {"near", "WICK", "10", "--county", "CAI", "--format", "svg"});
  // An installed copy draws the county areas.
  if (cells_available()) {
    EXPECT_NE(r.out.find("county-area"), std::string::npos);
  }
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  SvgDocument map = read_svg(r.out);
  ASSERT_TRUE(map.well_formed) << map.error;
  EXPECT_FALSE(map.of_class("land").empty());
  // The land is there, so no note may say that it is missing.
  for (const SvgElement* e : map.of_class("note")) {
    EXPECT_EQ(e->text.find("No land drawn"), std::string::npos) << e->text;
  }
}

}  // namespace

TEST(SvgMap, OnTheWholeCountryEveryCountyCodeStandsInsideItsOwnArea) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  SvgDocument map = sample_map({"near", "BATH", "600"});
  std::map<std::string, std::vector<std::vector<SvgPoint>>> areas;
  for (const SvgElement* area : map.of_class("county-area")) {
    // Rings are kept by county code, so that each code written on the map can be tested against
    // its own area.
    areas[area->attributes.at("data-county")] =
        svg_path_rings(area->attributes.at("d"));
  }
  ASSERT_GT(areas.size(), 80u);
  std::vector<const SvgElement*> codes = map.of_class("county-code");
  // Too many counties for a legend: each is named where it is instead.
  EXPECT_TRUE(map.of_class("legend-entry").empty());
  // Together with the two checks on `written` and `areas` this pairs them one to one: equal
  // counts, each code has an area, and no code is written twice.
  EXPECT_EQ(codes.size(), areas.size());
  std::set<std::string> written;
  for (const SvgElement* code : codes) {
    SCOPED_TRACE(code->text);
    written.insert(code->text);
    ASSERT_EQ(areas.count(code->text), 1u);
    // The middle of its capitals, which stand from the baseline up to 0.72
    // of the letters' size.
    double scale = std::atof(code->attributes.at("transform").c_str() + 6);
    double x = number_attribute(*code, "x") * scale;
    double baseline = number_attribute(*code, "y") * scale;
    double size = number_attribute(*code, "font-size") * scale;
    // 0.36 is half of 0.72, and y grows downwards. Letters of size 10 on a baseline at 100 reach
    // up to 92.8, so the point tested is at 96.4.
    EXPECT_TRUE(inside_rings(areas[code->text], x, baseline - 0.36 * size));
  }
  EXPECT_EQ(written.size(), codes.size());
  // The names of the parishes keep clear of the codes.
  for (const SvgElement* label : labels_of(map)) {
    MapBox box = svg_text_box(*label);
    for (const SvgElement* code : codes) {
      EXPECT_FALSE(box.overlaps(svg_text_box(*code)))
          << label->text << " / " << code->text;
    }
  }
}

// The first map that shows a county sets the colour expected of it on the later ones, so the order
// of the extents does not matter.
TEST(SvgMap, ACountyHasOneColourOnMapsOfEveryExtent) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  const std::vector<std::vector<std::string>> extents = {
      {"near", "BATH", "30"},
      {"near", "BATH", "10"},
      {"near", "GLOUCESTER", "5"},
      {"near", "BATH", "600"},
  };
  std::map<std::string, std::string> seen;  // county: its fill on a map
  for (const std::vector<std::string>& args : extents) {
    SCOPED_TRACE(joined(args));
    SvgDocument map = sample_map(args);
    std::map<std::string, std::string> fills = area_fills(map);
    // Gloucestershire has to be on all four maps, so at least one county is really compared across
    // every extent.
    ASSERT_EQ(fills.count("GLS"), 1u);
    for (const auto& [county, fill] : fills) {
      // emplace leaves an existing entry alone, so `known` is the first colour seen, or the one
      // just added, which then equals itself.
      auto [known, added] = seen.emplace(county, fill);
      EXPECT_EQ(known->second, fill) << county;
    }
    // A dot has its county's colour.
    for (const SvgElement* dot : map.of_class("parish")) {
      // The three letters after the first comma and blank: in "BATH, SOM" the comma is at 4, so
      // the code is read from 6.
      std::string county = dot->title.substr(dot->title.find(", ") + 2, 3);
      // A dot whose county has no area on this map has no colour to be compared with.
      if (fills.count(county) == 0) continue;
      // The fill is set on the group around the dots and not on each dot, so it is looked up
      // through the parent index.
      const SvgElement& group = map.elements[static_cast<size_t>(dot->parent)];
      EXPECT_EQ(group.attributes.at("fill"), fills[county]) << dot->title;
    }
  }
}

// Runs over the sample maps of all the commands, so both kinds are covered: those with a legend
// and those that write the codes in the areas.
TEST(SvgMap, TheLegendListsTheCountiesOnTheMapAtMostTwelve) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  for (const std::vector<std::string>& args : SAMPLE_MAPS) {
    SCOPED_TRACE(joined(args));
    SvgDocument map = sample_map(args);
    std::vector<const SvgElement*> rows = map.of_class("legend-entry");
    EXPECT_LE(rows.size(), 12u);
    std::map<std::string, std::string> fills = area_fills(map);
    for (const SvgElement* row : rows) {
      // The row's first three characters are its code, and that county must have an area on the
      // same map.
      EXPECT_EQ(fills.count(row->text.substr(0, 3)), 1u) << row->text;
    }
    // The codes stand in the areas where there is no legend.
    EXPECT_EQ(rows.empty(), !map.of_class("county-code").empty());
    bool said = false;
    for (const SvgElement* note : map.of_class("note")) {
      said = said || note->text == AREAS_NOTE;
    }
    // Any map that draws county areas has to say how they were made, whichever command it answers.
    EXPECT_TRUE(said);
  }
}
