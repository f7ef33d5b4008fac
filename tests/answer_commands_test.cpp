// The commands find, near and distance as processes: on the sample
// gazetteer, each output format read back, the sort compared with the
// program's own, names of several parishes, and parishes without a grid
// position on a small gazetteer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cells/parish_cells.h"
#include "gazetteer_files/csv_reader.h"
#include "harness.h"
#include "lon_lat_build.h"
#include "surrounding_fixtures.h"

namespace {

using nlohmann::json;

// Given as a full path under the source tree because the runs start in temporary folders: a
// relative "data/parish.dat" would be looked for there.
const std::string SAMPLE =
    std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat";

// Puts the file option straight after the command word, so {"near", "BATH", "10"} runs as near
// --file SAMPLE BATH 10. `args` must therefore hold at least the command, since the insertion
// point is one past its start. Tests that need their own gazetteer, files in the working folder or
// standard input call run_program themselves.
RunResult tool(const std::vector<std::string>& args) {
  TempDir dir;
  std::vector<std::string> all = args;
  all.insert(all.begin() + 1, {"--file", SAMPLE});
  return run_program(dir.path, "", VELMORAN_TOOL_BIN, all);
}

// The rows of the text output's table, each a whole line.
std::vector<std::string> text_rows(const std::string& out) {
  // The helper's table is searched for from the start of the output, so only the rows are
  // compared, not the heading or the text around them.
  return surrounding::table_after(out).rows;
}

// The first column of each record after the heading, in output order. For a single search that is
// the parish's name; for an answer to --names it is the query, which stands in front of the
// parish's own columns. An output with a heading alone, or none, gives an empty list. A malformed
// CSV fails the calling test but still returns what could be read.
std::vector<std::string> csv_names(const std::string& out) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(out, &problems);
  EXPECT_TRUE(problems.empty());
  std::vector<std::string> names;
  for (size_t i = 1; i < records.size(); ++i) {
    names.push_back(records[i].fields.at(0));
  }
  return names;
}

// PROJ is loaded only for the formats that carry longitude and latitude:
// the others start without it, as the program does. The loader's own
// account of the libraries it loads (LD_DEBUG) tells. A build without PROJ
// never loads it and answers all the same.
TEST(AnswerCommands, OnlyTheFormatsWithLongitudeAndLatitudeLoadProj) {
  // The arguments are complete here, --file included, because these runs need an environment of
  // their own and so go through RunSetup instead of tool().
  struct Case {
    std::vector<std::string> args;
    bool loads_proj;
  };
  const Case cases[] = {
      {{"--help"}, false},
      {{"find", "--file", SAMPLE, "BATH"}, false},
      {{"near", "--file", SAMPLE, "BATH", "5", "--format", "svg"}, false},
      {{"near", "--file", SAMPLE, "BATH", "5", "--format", "csv"}, true},
      {{"find", "--file", SAMPLE, "BATH", "--format", "geojson"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    TempDir dir;
    RunSetup setup;
    setup.program = VELMORAN_TOOL_BIN;
    setup.args = c.args;
    // glibc's loader writes this log to standard error, mixed with whatever the program itself
    // says there, so the test searches that text and does not compare it whole.
    setup.env = {"LD_DEBUG=libs"};
    RunResult r = run_program(dir.path, "", setup);
    EXPECT_EQ(r.status, 0);
    // Comparing the two truths checks both directions at once: a library loaded without need fails
    // just as a missing one does. In a build without PROJ the right side is false for every case,
    // so no run may mention it.
    EXPECT_EQ(r.err.find("libproj.so") != std::string::npos,
              c.loads_proj && lon_lat_available());
  }
}

// GEOS likewise, only for the answers with cells: maps and neighbours.
TEST(AnswerCommands, OnlyTheAnswersWithCellsLoadGeos) {
  // The svg case of near is expected to load GEOS here, while the PROJ test above expects the same
  // command to do without PROJ: each library follows its own need.
  struct Case {
    std::vector<std::string> args;
    bool loads_geos;
  };
  const Case cases[] = {
      {{"--version"}, false},
      {{"find", "--file", SAMPLE, "BATH"}, false},
      {{"near", "--file", SAMPLE, "BATH", "5", "--format", "csv"}, false},
      {{"near", "--file", SAMPLE, "BATH", "5", "--format", "svg"}, true},
      {{"neighbours", "--file", SAMPLE, "BATH"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    TempDir dir;
    RunSetup setup;
    setup.program = VELMORAN_TOOL_BIN;
    setup.args = c.args;
    // Points the user's cache folder at the new, empty temporary one, so that nothing kept there
    // by an earlier run can change which libraries this run needs, and the run leaves nothing
    // behind in the real cache.
    setup.env = {"LD_DEBUG=libs", "XDG_CACHE_HOME=" + dir.path};
    RunResult r = run_program(dir.path, "", setup);
    // A build without cells refuses neighbours.
    if (cells_available() || c.args[0] != "neighbours") {
      EXPECT_EQ(r.status, 0);
    }
    // Checked for neighbours too when it is refused: without cells the expected answer is that
    // GEOS is not loaded, whatever the exit status. The map must still succeed in such a build,
    // also without GEOS.
    EXPECT_EQ(r.err.find("libgeos") != std::string::npos,
              c.loads_geos && cells_available());
  }
}

// The text table is the yardstick: the CSV rows and the GeoJSON features must be as many as its
// rows, so a parish dropped or doubled by one format shows up. The SVG is only checked for being a
// whole document.
TEST(AnswerCommands, TenMilesAroundBathInEveryFormat) {
  RunResult text = tool({"near", "BATH", "10"});
  ASSERT_EQ(text.status, 0) << text.err;
  std::vector<std::string> rows = text_rows(text.out);
  ASSERT_FALSE(rows.empty());
  EXPECT_NE(text.out.find("| BATHFORD "), std::string::npos);

  // The name is in small letters here and in capitals in the other runs, so the equal counts also
  // show that a name is matched without regard to case.
  RunResult csv = tool({"near", "bath", "10", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  std::vector<std::string> names = csv_names(csv.out);
  EXPECT_EQ(names.size(), rows.size());
  EXPECT_NE(std::find(names.begin(), names.end(), "BATHFORD"), names.end());

  RunResult geo = tool({"near", "BATH", "10", "--format", "geojson"});
  ASSERT_EQ(geo.status, 0) << geo.err;
  json collection = json::parse(geo.out);
  EXPECT_EQ(collection["type"], "FeatureCollection");
  EXPECT_EQ(collection["features"].size(), rows.size());
  int centres = 0;
  for (const json& feature : collection["features"]) {
    // Features other than the centre may lack the property altogether; value() then gives false,
    // where reading a missing key of a const object with [] would not be allowed.
    if (feature["properties"].value("centre", false)) {
      ++centres;
      EXPECT_EQ(feature["properties"]["name"], "BATH");
      EXPECT_EQ(feature["properties"]["grid_x"], 374);
      EXPECT_EQ(feature["properties"]["grid_y"], 164);
      // Without PROJ the feature is still listed with its grid position, but its geometry is null,
      // so there are no coordinates to read below.
      if (!lon_lat_available()) {
        EXPECT_TRUE(feature["geometry"].is_null());
        continue;
      }
      const json& point = feature["geometry"]["coordinates"];
      // GeoJSON puts longitude first, so index 0 is the western, negative number and index 1 the
      // latitude. Swapped coordinates would miss both tolerances by far.
      EXPECT_NEAR(point[0].get<double>(), -2.36, 0.02);
      EXPECT_NEAR(point[1].get<double>(), 51.38, 0.02);
    }
  }
  EXPECT_EQ(centres, 1);
  EXPECT_EQ(collection.contains("note"), !lon_lat_available());
  // Standard error is compared whole: anything beyond the warning that belongs to this kind of
  // build is a failure.
  EXPECT_EQ(geo.err, lon_lat_warning());

  RunResult svg = tool({"near", "BATH", "10", "--format", "svg"});
  ASSERT_EQ(svg.status, 0) << svg.err;
  EXPECT_TRUE(svg.out.rfind("<svg", 0) == 0 || svg.out.rfind("<?xml", 0) == 0);
  EXPECT_NE(svg.out.find("</svg>"), std::string::npos);
}

TEST(AnswerCommands, ARadiusOfAnyLengthIsReadWhole) {
  // 1 and 130 zeros, then e-129: 10 miles, not the first 127 characters'
  // 1e126 miles that would list the whole gazetteer.
  RunResult ten = tool({"near", "BATH", "10"});
  ASSERT_EQ(ten.status, 0) << ten.err;
  const std::string long_ten = "1" + std::string(130, '0') + "e-129";
  RunResult r = tool({"near", "BATH", long_ten});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole output must agree, not just the rows, so the answer may not show how the radius was
  // spelled.
  EXPECT_EQ(r.out, ten.out);
  // And a long text that is no number is refused, not cut to one.
  RunResult refused = tool({"near", "BATH", std::string(200, '1') + "x"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
}

TEST(AnswerCommands, SortedAsTheProgramSortsTheSameCentreAndRadius) {
  // Sort by distance on, scrolling off, then Bath and 10 miles; the pauses
  // after the tables take one line each.
  TempDir dir;
  // The interactive program gets its own copy of the gazetteer in the folder it runs in; the
  // command beside it reads the sample through --file.
  write_file(dir.file("parish.dat"), read_file(SAMPLE));
  surrounding::Script settings = surrounding::configure("21");
  RunResult session =
      run_program(dir.path, settings.input + surrounding::choose_exact("BATH") +
                                "10\n\n\n\n\n");
  // The table is looked for from this message on, so that a table printed before the sort is not
  // taken for the sorted one.
  size_t sorted_at = session.out.find("Sorted!\n\n");
  ASSERT_NE(sorted_at, std::string::npos) << session.out;
  std::vector<std::string> program =
      surrounding::table_after(session.out, sorted_at).rows;
  // With only a few rows two different orders could agree by chance; more than ten make the
  // comparison below tell something.
  ASSERT_GT(program.size(), 10u);

  RunResult sorted = tool({"near", "BATH", "10", "--sorted"});
  ASSERT_EQ(sorted.status, 0) << sorted.err;
  EXPECT_EQ(text_rows(sorted.out), program);
  RunResult unsorted = tool({"near", "BATH", "10"});
  // Guards the test itself: if the gazetteer's order were already the sorted one, the equality
  // above would hold even with a --sorted that did nothing.
  EXPECT_NE(text_rows(unsorted.out), program);
}

// An ambiguous name is an error of the command line (status 2) in every format, with nothing on
// standard output that a script could take for an answer. In the distance case only the second
// name is ambiguous. The message shows the name in capitals even when it was typed as "acton", and
// numbers the parishes as --pick counts them.
TEST(AnswerCommands, ANameOfSeveralParishesListsThemAndNothingElse) {
  const std::vector<std::vector<std::string>> cases = {
      {"near", "ACTON", "5"},
      {"near", "acton", "5", "--format", "csv"},
      {"distance", "BATH", "ACTON"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args[0] + " " + args[1] + " " + args[2]);
    RunResult r = tool(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("'ACTON' matches 2 parishes"), std::string::npos);
    EXPECT_NE(r.err.find("1  ACTON  MDX (ENG)  TQ1980\n"), std::string::npos);
    EXPECT_NE(r.err.find("2  ACTON  SAL (ENG)  SO3184\n"), std::string::npos);
    EXPECT_NE(r.err.find("--county CODE"), std::string::npos);
    EXPECT_NE(r.err.find("--pick N"), std::string::npos);
  }
}

// --pick is given once for each name, in the order of the names: 1 and then 2 choose ACTON in MDX
// and ACTON in SAL. A single --county serves both names, as ACTON and ASH in SAL show. The code of
// the county is read in any case.
TEST(AnswerCommands, CountyAndPickChooseTheParish) {
  struct Case {
    std::vector<std::string> args;
    std::string county;  // of the centre, or of the first parish
    std::string second;  // of the second parish, for distance
  };
  const Case cases[] = {
      {{"near", "ACTON", "5", "--county", "MDX"}, "MDX", ""},
      {{"near", "ACTON", "5", "--county", "sal"}, "SAL", ""},
      {{"near", "ACTON", "5", "--pick", "2"}, "SAL", ""},
      {{"distance", "ACTON", "ACTON", "--pick", "1", "--pick", "2"},
       "MDX",
       "SAL"},
      {{"distance", "ACTON", "ASH", "--county", "SAL"}, "SAL", "SAL"},
  };
  for (const Case& c : cases) {
    // Reads args[4], so each case needs at least five arguments; a shorter one would read past the
    // end of its vector.
    SCOPED_TRACE(c.args[0] + " " + c.args[3] + " " + c.args[4]);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--format", "json"});
    RunResult r = tool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    json answer = json::parse(r.out);
    EXPECT_EQ(answer["centre"]["county"], c.county);
    if (!c.second.empty()) {
      // For distance the first parish is the "centre", and index 1 of the list is the second one.
      EXPECT_EQ(answer["parishes"][1]["county"], c.second);
    }
  }
  // ACTON has two parishes, so 3 is the first number out of range; it must be refused and not fall
  // back to the last parish.
  RunResult too_far = tool({"near", "ACTON", "5", "--pick", "3"});
  EXPECT_EQ(too_far.status, 2);
  EXPECT_NE(too_far.err.find("--pick 3"), std::string::npos);
}

TEST(AnswerCommands, TheDistanceOfTwoParishesInEitherUnit) {
  // ACTON in MDX (519, 180) and in SAL (331, 284).
  const double km = std::hypot(519 - 331, 180 - 284);
  struct Case {
    const char* unit_option;
    double distance;
    const char* unit;
  };
  const Case cases[] = {{"--km", km, "km"}, {"--exact", km * 0.6214, "miles"}};
  for (const Case& c : cases) {
    RunResult r = tool({"distance", "ACTON", "ACTON", "--pick", "1", "--pick",
                        "2", c.unit_option});
    ASSERT_EQ(r.status, 0) << r.err;
    char expected[80];
    std::snprintf(expected, sizeof expected,
                  "Distance between two locations: %6.2f %s.\n", c.distance,
                  c.unit);
    EXPECT_EQ(r.out, expected);
  }
}

// These cases run on the small gazetteer, written as parish.dat in the working folder, where the
// command looks when no --file is given. BRAV is no whole name, so the plain search finds nothing
// and ends with status 1, while --start finds BRAVO. Several names contain an E, but the county,
// read in any case, leaves only CENTRE.
TEST(AnswerCommands, FindByEachMatcherInFileOrder) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> names;
    int status;
  };
  const Case cases[] = {
      {{"find", "bravo"}, {"BRAVO"}, 0},
      {{"find", "BRAV"}, {}, 1},
      {{"find", "--start", "BRAV"}, {"BRAVO"}, 0},
      {{"find", "--substring", "O"}, {"BRAVO", "ECHO", "FOXTROT", "GOLF"}, 0},
      {{"find", "--soundex", "ALFA"}, {"ALPHA"}, 0},
      {{"find", "--substring", "E", "--county", "eee"}, {"CENTRE"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempDir dir;
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--format", "csv"});
    RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, args);
    EXPECT_EQ(r.status, c.status) << r.err;
    // The order counts as well as the names, and the output of a search without a match must still
    // read as CSV without problems.
    EXPECT_EQ(csv_names(r.out), c.names);
  }
}

// FOXTROT has no grid position. A command that must measure from or to it fails with status 1 and
// names it, whereas find still lists it. A search around another parish succeeds and leaves it
// out, however wide the radius.
TEST(AnswerCommands, ParishesWithoutAGridPosition) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // a piece of standard error, or "" for none
  };
  const Case cases[] = {
      {{"near", "FOXTROT", "10"}, 1, "grid position is unknown"},
      {{"distance", "CENTRE", "FOXTROT"}, 1, "grid position is unknown"},
      {{"find", "FOXTROT", "--format", "csv"}, 0, ""},
      {{"near", "CENTRE", "100", "--format", "geojson"}, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    TempDir dir;
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
    RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (*c.err != '\0') {
      EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("FOXTROT"), std::string::npos);
      EXPECT_EQ(r.out, "");
    }
  }
  TempDir dir;
  write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
  RunResult csv = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                              {"find", "FOXTROT", "--format", "csv"});
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(csv.out, &problems);
  // The heading and the one parish; the fields below are read by index, so the count has to hold
  // first.
  ASSERT_EQ(records.size(), 2u);
  const std::vector<std::string>& f = records[1].fields;
  if (lon_lat_available()) {
    ASSERT_EQ(f.size(), 10u);
    // Joined, the fields are empty only when each of them is: an unknown position leaves its
    // columns blank and shows no placeholder number.
    EXPECT_EQ(f[4] + f[5] + f[8] + f[9], "");
  } else {
    ASSERT_EQ(f.size(), 8u);  // no lat and lon columns
    EXPECT_EQ(f[4] + f[5], "");
  }
  RunResult geo = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                              {"near", "CENTRE", "100", "--format", "geojson"});
  const json collection = json::parse(geo.out);
  for (const json& feature : collection["features"]) {
    EXPECT_NE(feature["properties"]["name"], "FOXTROT");
  }
}

// Status 2 marks a command line that cannot be read or carried out as written; status 1 marks a
// well-formed request that fails on the data, such as an unknown parish or a file that is not
// there. Either way the message quotes the faulty part and standard output stays empty.
TEST(AnswerCommands, WrongCommandLinesNameTheirFault) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* named;
  };
  // One more than the 99 characters allowed, so the limit itself is tested. As for 1.5e308 among
  // the cases: it fits a double, but at about 1.609 km to the mile it becomes some 2.4e308, above
  // the largest double of about 1.8e308.
  const std::string long_name(100, 'A');
  const Case cases[] = {
      {{"near", "BATH", "ten"}, 2, "RADIUS 'ten'"},
      {{"near", "BATH", "0"}, 2, "RADIUS '0'"},
      // Read as the program's distance prompt reads a distance: no
      // hexadecimal, and none whose kilometres are not finite.
      {{"near", "BATH", "0x10"}, 2, "RADIUS '0x10'"},
      {{"near", "BATH", "1.5e308"}, 2, "RADIUS '1.5e308'"},
      {{"near", "BATH", "-3"}, 2, "'-3'"},
      {{"near", "BATH"}, 2, "NAME and RADIUS"},
      {{"find", "BATH", "--format", "pdf"}, 2, "--format 'pdf'"},
      {{"find", "BATH", "--sorted"}, 2, "'--sorted'"},
      {{"near", "BATH", "1", "--pick", "0"}, 2, "--pick '0'"},
      {{"near", "BATH", "1", "--pick", "1x"}, 2, "--pick '1x'"},
      {{"find", long_name}, 2, "longer than 99 characters"},
      {{"find", "BATH", "--format", "csv", "--grid", "EPSG:0"}, 2, "EPSG:0"},
      {{"distance", "BATH", "NOWHERE"}, 1, "'NOWHERE'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    RunResult r = tool(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The folder is empty on purpose: the file named by --file is missing, and so is the default
  // parish.dat of the second run, whose message must name it although the command line did not.
  TempDir dir;
  RunResult missing = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                                  {"find", "BATH", "--file", "nowhere.dat"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nowhere.dat"), std::string::npos);
  RunResult default_file =
      run_program(dir.path, "", VELMORAN_TOOL_BIN, {"near", "BATH", "1"});
  EXPECT_NE(default_file.err.find("parish.dat"), std::string::npos);
}

TEST(AnswerCommands, EachCommandHasItsHelp) {
  for (const char* command : {"find", "near", "distance", "build", "check"}) {
    SCOPED_TRACE(command);
    TempDir dir;
    RunResult r =
        run_program(dir.path, "", VELMORAN_TOOL_BIN, {command, "--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at the very start, so the usage line must come first,
    // with nothing printed before it.
    EXPECT_EQ(
        r.out.rfind(std::string("Usage: velmoran-gazetteer ") + command, 0),
        0u);
  }
}

TEST(AnswerCommands, TheVersionIsTheProjectsOwn) {
  TempDir dir;
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, {"--version"});
  EXPECT_EQ(r.status, 0);
  // Compares the first line with its line end and leaves later lines free. If there were no line
  // end, npos + 1 would wrap to 0 and the empty text would fail the comparison.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "velmoran-gazetteer 1.0\n");
  EXPECT_EQ(r.err, "");
}

// The maps must be the same to the byte, which also requires that an SVG holds nothing that
// changes from run to run.
TEST(AnswerCommands, FormatNamesCountInAnyCase) {
  RunResult lower = tool({"find", "BATH", "--format", "svg"});
  for (const char* name : {"SVG", "Svg"}) {
    RunResult r = tool({"find", "BATH", "--format", name});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, lower.out);
  }
  EXPECT_EQ(tool({"find", "BATH", "--format", "GeoJSON"}).status, 0);
}

// ST 75 64 is the square at 375,164 km; its centre, 375.5,164.5, is 1 km
// from the centre of Bath's square, ST7464. Ten figures name the metre at
// 375,000 164,000 m, half a kilometre east and south of it.
TEST(AnswerCommands, NearAtAMapReferenceMeasuresFromTheCentreOfItsSquare) {
  struct Case {
    const char* ref;
    double km;
  };
  // The last reference, ST 745 645, is a square of 100 m whose centre is 374.55,164.55. Bath's is
  // 374.5,164.5, so the distance is the root of 0.05² + 0.05², or 0.005: about 0.07 km.
  const Case cases[] = {
      {"ST7564", 1.0},  {"ST 75 64", 1.0},
      {"st 7564", 1.0}, {"ST 7500 6400", std::sqrt(0.5)},
      {"ST7464", 0.0},  {"ST 745 645", std::sqrt(0.005)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ref);
    RunResult r =
        tool({"near", "--at", c.ref, "2", "--km", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    json answer = json::parse(r.out);
    bool bath = false;
    for (const json& parish : answer["parishes"]) {
      if (parish["name"] != "BATH") continue;
      bath = true;
      // The tolerance is just over half of a hundredth, so a distance rounded to two decimals
      // passes: 0.71 for 0.7071.
      EXPECT_NEAR(parish["distance"].get<double>(), c.km, 0.006);
    }
    // Without this the test would pass when BATH is missing from the answer, since the loop would
    // then compare nothing.
    EXPECT_TRUE(bath);
  }
}

// Bath's square, ST7464, as latitude and longitude (its centre, 51.3790,
// -2.3678) is at 0 km from Bath. A build without PROJ takes map references
// only, and says so.
TEST(AnswerCommands, NearAtALatitudeAndLongitudePlacesItOnTheGrid) {
  // Parishes are placed by squares of 1 km, so within 0.1 km of the centre of a square only
  // parishes of that same square can lie. BATH alone in the answer shows that the point fell into
  // the right one.
  RunResult r = tool({"near", "--at", "51.378973,-2.367776", "0.1", "--km",
                      "--format", "csv"});
  if (!lon_lat_available()) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("map reference"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("PROJ"), std::string::npos) << r.err;
    return;
  }
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(csv_names(r.out), std::vector<std::string>{"BATH"});
  EXPECT_NE(r.out.find(",0.00,km,"), std::string::npos) << r.out;
}

TEST(AnswerCommands, FindNamesLooksUpEveryNameOfAList) {
  TempDir dir;
  // The list is untidy on purpose: blanks around a name, an empty line, a Windows line end and
  // mixed case. The names are trimmed and put in capitals, and the empty line is passed over
  // without a message.
  write_file(dir.file("names.txt"), "Bath\n  wick \n\nNowhere\r\nSt Neots\n");
  RunResult r = run_program(
      dir.path, "", VELMORAN_TOOL_BIN,
      {"find", "--file", SAMPLE, "--names", "names.txt", "--format", "csv"});
  // One name without a match makes the status 1, but the rows of the others are still written.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "velmoran-gazetteer: no parish matches 'NOWHERE'\n" +
                       lon_lat_warning());
  // The first column is the query, repeated for each parish it found: WICK stands for three
  // parishes.
  EXPECT_EQ(csv_names(r.out), (std::vector<std::string>{"BATH", "WICK", "WICK",
                                                        "WICK", "ST NEOTS"}));
  // Every name matched: status 0; standard input as the list.
  RunResult all = run_program(dir.path, "Bath\nBox\n", VELMORAN_TOOL_BIN,
                              {"find", "--file", SAMPLE, "--names", "-"});
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.err, "");
  // A parish found by two names is one GeoJSON feature, one id.
  RunResult twice = run_program(
      dir.path, "Bath\nbath\n", VELMORAN_TOOL_BIN,
      {"find", "--file", SAMPLE, "--names", "-", "--format", "geojson"});
  ASSERT_EQ(twice.status, 0) << twice.err;
  // The copy is made before the parsed temporary ends; a reference to its "features" would be left
  // dangling.
  json features = json::parse(twice.out)["features"];
  ASSERT_EQ(features.size(), 1u);
  // Both spellings become BATH in capitals and are kept as one query of the feature.
  EXPECT_EQ(features[0]["properties"]["queries"], json({"BATH"}));
}

// A list of names is answered in one pass for the scanning kinds: the rows
// of each name are those of its own search, in the same order, name by
// name, whatever the kind, with and without a county.
TEST(AnswerCommands, AListGivesEachNameTheAnswerOfItsOwnSearch) {
  // The list holds "Bath" and "BATH", which are the same query. CSV gives each line of the list
  // its own rows, so Bath's rows are expected twice, unlike the single feature that GeoJSON makes
  // of them.
  TempDir dir;
  const std::vector<std::string> names = {
      "Bath", "wick", "ST", "Nowhere", "CHURCH", "BATH", "ASH", "TON", "ELY"};
  std::string list;
  for (const std::string& name : names) list += name + "\n";
  write_file(dir.file("names.txt"), list);
  for (const char* kind : {"--exact", "--start", "--substring", "--soundex"}) {
    for (const std::vector<std::string>& county :
         std::vector<std::vector<std::string>>{{}, {"--county", "SOM"}}) {
      SCOPED_TRACE(std::string(kind) + (county.empty() ? "" : " SOM"));
      std::vector<std::string> args = {"find",     "--file",  SAMPLE,
                                       kind,       "--names", "names.txt",
                                       "--format", "csv"};
      args.insert(args.end(), county.begin(), county.end());
      RunResult all = run_program(dir.path, "", VELMORAN_TOOL_BIN, args);
      // "Nowhere" matches no parish by any of the four kinds, so every list ends with status 1
      // however many rows it gives.
      ASSERT_EQ(all.status, 1) << all.err;
      std::vector<CsvProblem> problems;
      std::vector<CsvRecord> listed = parse_csv(all.out, &problems);
      ASSERT_TRUE(problems.empty());
      std::vector<std::vector<std::string>> expected;
      for (const std::string& name : names) {
        std::vector<std::string> one = {"find", "--file",   SAMPLE, kind,
                                        name,   "--format", "csv"};
        one.insert(one.end(), county.begin(), county.end());
        // The status is left unchecked because a name may well find nothing; it then adds no rows
        // to the expected ones.
        RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, one);
        std::vector<CsvRecord> rows = parse_csv(r.out, &problems);
        for (size_t i = 1; i < rows.size(); ++i) {
          // A row of the list's answer is the query in capitals followed by the columns of the
          // single search, so that column is put in front here before the rows are compared.
          std::vector<std::string> row = {""};
          for (char c : name) row[0] += static_cast<char>(std::toupper(c));
          row.insert(row.end(), rows[i].fields.begin(), rows[i].fields.end());
          expected.push_back(row);
        }
      }
      std::vector<std::vector<std::string>> rows;
      for (size_t i = 1; i < listed.size(); ++i) {
        rows.push_back(listed[i].fields);
      }
      EXPECT_EQ(rows, expected);
      // Two empty answers would be equal as well; this makes sure that each kind, with and without
      // the county, found something to compare.
      EXPECT_FALSE(rows.empty());
    }
  }
}

// A query typed with letters outside ASCII finds what the build wrote.
TEST(AnswerCommands, AQueryIsSpelledInAsciiAsTheBuildSpellsNames) {
  TempDir dir;
  write_file(dir.file("places.csv"),
             "name,county,county2,map_ref,grid_x,grid_y\n"
             "Ynys M\xC3\xB4n,AGY,WLS,SH4575,245,375\n");
  RunResult built = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                                {"build", "places.csv", "parish.dat"});
  ASSERT_EQ(built.status, 0) << built.err;
  EXPECT_EQ(built.err,
            "places.csv:2: warning: name \"Ynys M\xC3\xB4n\" written as "
            "\"YNYS MON\"\n");
  for (const char* query : {"Ynys M\xC3\xB4n", "YNYS MON", "ynys m\xC3\xB4n"}) {
    RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                              {"find", query, "--format", "csv"});
    EXPECT_EQ(r.status, 0) << query << ": " << r.err;
    EXPECT_EQ(csv_names(r.out), std::vector<std::string>{"YNYS MON"});
  }
}

// ICU is loaded only by a text outside ASCII: the dynamic loader's own log
// names every library it loads.
TEST(AnswerCommands, OnlyANameOutsideAsciiLoadsIcu) {
  // One setup serves the three runs and only its arguments change. The last query, BÄTH, must
  // still find BATH, and its log must show both the program's own velmoran-icu.so and the ICU
  // libraries, which the plain ASCII search and the check of the gazetteer do without.
  TempDir dir;
  RunSetup setup;
  setup.program = VELMORAN_TOOL_BIN;
  setup.env = {"LD_DEBUG=files"};
  setup.args = {"find", "--file", SAMPLE, "BATH"};
  RunResult ascii = run_program(dir.path, "", setup);
  EXPECT_EQ(ascii.status, 0);
  EXPECT_EQ(ascii.err.find("libicu"), std::string::npos);
  setup.args = {"check", SAMPLE};
  RunResult check = run_program(dir.path, "", setup);
  EXPECT_EQ(check.err.find("libicu"), std::string::npos);
  setup.args = {"find", "--file", SAMPLE, "B\xC3\x84TH"};
  RunResult other = run_program(dir.path, "", setup);
  EXPECT_EQ(other.status, 0);
  EXPECT_NE(other.err.find("velmoran-icu.so"), std::string::npos);
  EXPECT_NE(other.err.find("libicu"), std::string::npos);
}

TEST(AnswerCommands, PositionsOutsideTheGridsAreaAreWarnedAboutOnce) {
  SKIP_WITHOUT_LON_LAT();
  TempDir dir;
  // Only FAR and FARTHER match the first search. Their positions lie far outside Great Britain, so
  // the warning counts 2 and comes once, not once for each parish, and the status stays 0.
  write_file(dir.file("parish.dat"),
             record_line("BATH", "SOM", "ENG", "ST7464", 374, 164) +
                 record_line("FAR", "XXX", "XXX", "", -999, 9999) +
                 record_line("FARTHER", "XXX", "XXX", "", 9999, -999));
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                            {"find", "--start", "FAR", "--format", "json"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "velmoran-gazetteer: warning: 2 positions lie outside the area of "
            "use of EPSG:27700 (longitude -9.01 to 2.01, latitude 49.75 to "
            "61.01): their longitude and latitude may be far from the "
            "truth\n");
  RunResult inside = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                                 {"find", "BATH", "--format", "json"});
  // The same file still holds the two far positions, so the warning depends on the parishes in the
  // answer, not on the whole gazetteer.
  EXPECT_EQ(inside.err, "");
}

}  // namespace
