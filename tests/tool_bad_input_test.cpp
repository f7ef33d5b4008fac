// Every fault of a command line, a gazetteer or a list of names that the
// tool refuses, as a user meets it: one table of what is given, the message
// that says what is wrong, and the exit status, run on copies of the sample
// and of files damaged the ways files are damaged.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "lon_lat_build.h"

namespace {

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";

// The sample as parish.dat, and beside it: the sample with LF line ends
// (66-byte records), the first 67 of its records with LF line ends (a size
// that is a whole number of 67-byte records by chance), the sample cut
// short, an empty file, the Chapman list, and lists of names.
class ToolBadInput : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    std::string sample = read_file(DATA + "parish.dat");
    write_file(dir.file("parish.dat"), sample);
    std::string lf;
    for (size_t at = 0; at < sample.size(); at += 67) {
      lf += sample.substr(at, 65) + "\n";
    }
    write_file(dir.file("lf.dat"), lf);
    write_file(dir.file("lf67.dat"), lf.substr(0, 67 * 66));
    write_file(dir.file("torn.dat"), sample.substr(0, sample.size() - 10));
    write_file(dir.file("empty.dat"), "");
    write_file(dir.file("chapman.txt"), read_file(DATA + "chapman.txt"));
    write_file(dir.file("blank.txt"), "\n  \n\r\n");
    // Warnings on lines 2, 4 and 5 around a bad row on line 3.
    write_file(dir.file("order.csv"),
               "name,county,county2,map_ref,grid_x,grid_y\n"
               "Church End,BDF,ENG,SP9832,398,232\n"
               ",SOM,ENG,ST7464,374,164\n"
               "Box,WIL,ENG,ST76,383,168\n"
               "Church End,BDF,ENG,SP9832,398,232\n");
    write_file(dir.file("snowman.csv"),
               "name,county,county2,map_ref,grid_x,grid_y\n"
               "Ynys M\xC3\xB4n \xE2\x98\x83,AGY,WLS,SH4575,245,375\n");
  }
  RunResult tool(const std::vector<std::string>& args) {
    return run_program(dir.path, "", VELMORAN_TOOL_BIN, args);
  }
};

struct BadCase {
  std::vector<std::string> args;
  std::string message;  // the start of standard error
  int status;
  // A grid or a latitude,longitude, which only a build with PROJ can use:
  // a build without it refuses them as the table below says.
  bool needs_proj = false;
  std::string out = "";  // standard output, when the status is not 0
};

const std::string TOOL = "velmoran-gazetteer: ";
const std::string BAD_REFERENCE =
    ": not a map reference of 4, 6, 8 or 10 figures (ST7564, ST 75 64, ST "
    "7500 6400) nor a latitude,longitude in degrees with decimal points "
    "(51.38,-2.36)\n";
const std::string USAGE = "Usage: velmoran-gazetteer ";
const std::string MALFORMED_GRID =
    ": not a grid: give its EPSG code as EPSG:NNNN, such as EPSG:27700\n";

TEST_F(ToolBadInput, EachFaultHasItsMessageAndStatus) {
  const BadCase cases[] = {
      // A radius that is no distance, whatever its sign.
      {{"near", "BATH", "-5"},
       TOOL + "RADIUS '-5': not a distance greater than 0\n",
       2},
      {{"near", "BATH", "-0.5", "--km"},
       TOOL + "RADIUS '-0.5': not a distance greater than 0\n",
       2},
      {{"near", "BATH", "0"},
       TOOL + "RADIUS '0': not a distance greater than 0\n",
       2},
      {{"near", "--at", "ST7564", "-.5"},
       TOOL + "RADIUS '-.5': not a distance greater than 0\n",
       2},
      // Grids, in every format.
      {{"find", "BATH", "--grid", "EPSG:99999"},
       TOOL + "--grid EPSG:99999: no coordinate system has this EPSG code\n",
       2,
       true},
      {{"find", "BATH", "--grid", "27700", "--format", "csv"},
       TOOL + "--grid 27700" + MALFORMED_GRID,
       2,
       true},
      {{"find", "BATH", "--grid", "EPSG:27700;rm", "--format", "svg"},
       TOOL + "--grid EPSG:27700;rm" + MALFORMED_GRID,
       2,
       true},
      {{"find", "BATH", "--grid", "EPSG:4326", "--format", "json"},
       TOOL + "--grid EPSG:4326: WGS 84 is not a projected coordinate system "
              "(it has no eastings and northings)\n",
       2,
       true},
      {{"near", "BATH", "5", "--grid", "EPSG:2272"},
       TOOL + "--grid EPSG:2272: NAD83 / Pennsylvania South (ftUS) measures "
              "in US survey foot, not in metres (the gazetteer's positions "
              "are kilometres)\n",
       2,
       true},
      // Two kinds of search.
      {{"find", "--exact", "--substring", "BATH"},
       TOOL + "find: --exact and --substring: give one kind of search\n",
       2},
      {{"near", "BATH", "5", "--soundex", "--start"},
       TOOL + "near: --soundex and --start: give one kind of search\n",
       2},
      {{"find", "--format", "kml", "BATH"},
       TOOL + "find: --format 'kml': not one of ",
       2},
      // Both names of a distance at fault, each said.
      {{"distance", "WICK", "ACTON"},
       TOOL + "'WICK' matches 3 parishes:\n"
              "    1  WICK  CAI (SCT)  ND3650\n"
              "    2  WICK  GLA (WLS)  SS9272\n"
              "    3  WICK  GLS (ENG)  ST7072\n"
              "'ACTON' matches 2 parishes:\n"
              "    1  ACTON  MDX (ENG)  TQ1980\n"
              "    2  ACTON  SAL (ENG)  SO3184\n"
              "Choose with --county CODE or --pick N: given once, it serves "
              "both names;\n"
              "given twice, the first serves 'WICK' and the second 'ACTON'.\n",
       2},
      {{"distance", "NOWHERE", "ACTON"},
       TOOL + "no parish matches 'NOWHERE'\n'ACTON' matches 2 parishes:\n",
       2},
      {{"distance", "NOWHERE", "ELSEWHERE"},
       TOOL + "no parish matches 'NOWHERE'\nno parish matches 'ELSEWHERE'\n",
       1},
      // Damaged files, refused before any search.
      {{"find", "BATH", "--file", "lf.dat"},
       TOOL + "lf.dat has 368940 bytes, not a whole number of 67-byte "
              "records; try velmoran-gazetteer check lf.dat\n",
       1},
      {{"near", "BATH", "5", "--file", "lf67.dat"},
       TOOL + "lf67.dat: its first record does not end in CR LF, as every "
              "67-byte record of a gazetteer does; try velmoran-gazetteer "
              "check lf67.dat\n",
       1},
      {{"distance", "BATH", "BOX", "--file", "torn.dat"},
       TOOL + "torn.dat has 374520 bytes, not a whole number of 67-byte "
              "records; try velmoran-gazetteer check torn.dat\n",
       1},
      {{"find", "BATH", "--file", "chapman.txt"}, TOOL + "chapman.txt has ", 1},
      {{"find", "BATH", "--file", "empty.dat"},
       TOOL + "empty.dat is empty: it holds no parish to find\n",
       1},
      // Names.
      {{"find", "B\xC4TH"}, TOOL + "NAME 'B\xC4TH' is not UTF-8\n", 2},
      {{"find", "BATH \xE2\x98\x83"},
       TOOL + "NAME 'BATH \xE2\x98\x83' has characters without an ASCII "
              "spelling, which no parish name holds\n",
       2},
      // Positions to measure from.
      {{"near", "--at", "XX9999", "5"},
       TOOL + "--at 'XX9999'" + BAD_REFERENCE,
       2},
      {{"near", "--at", "ST75", "5"}, TOOL + "--at 'ST75'" + BAD_REFERENCE, 2},
      {{"near", "--at", "ST 756 64", "5"},
       TOOL + "--at 'ST 756 64'" + BAD_REFERENCE,
       2},
      {{"near", "--at", "51,-2", "5"},
       TOOL + "--at '51,-2'" + BAD_REFERENCE,
       2},
      {{"near", "--at", "95.0,-2.36", "5"},
       TOOL + "--at '95.0,-2.36': the latitude is not between -90 and 90 "
              "degrees (latitude first, then longitude)\n",
       2},
      {{"near", "--at", "51.38,-200.0", "5"},
       TOOL + "--at '51.38,-200.0': the longitude is not between -180 and "
              "180 degrees\n",
       2},
      // Longitude first, as GeoJSON writes it: a place in Somalia.
      {{"near", "--at", "-2.36,51.38", "5"},
       TOOL + "--at '-2.36,51.38': outside the area of use of EPSG:27700, "
              "where its grid positions mean nothing; latitude comes first: "
              "--at '51.38,-2.36'\n",
       2,
       true},
      // Outside the area either way round: no hint.
      {{"near", "--at", "40.71,-74.01", "5"},
       TOOL + "--at '40.71,-74.01': outside the area of use of EPSG:27700, "
              "where its grid positions mean nothing\n",
       2,
       true},
      {{"near", "--at", "ST7564", "5", "--grid", "EPSG:29903"},
       TOOL + "--at 'ST7564': a map reference of the British National Grid "
              "(EPSG:27700), not of --grid 'EPSG:29903'\n",
       2,
       true},
      {{"near", "--at", "ST7564", "BATH", "5"},
       TOOL + "near --at REF needs RADIUS, not also '5'\n",
       2},
      {{"near", "--at", "ST7564", "--county", "SOM", "5"},
       TOOL + "near: --at names a position, with no parish to choose by "
              "--county or --pick\n",
       2},
      // Lists of names.
      {{"find", "--names", "missing.txt"},
       TOOL + "--names missing.txt: cannot read: ",
       1},
      {{"find", "--names", "blank.txt"},
       TOOL + "--names blank.txt: no name in it\n",
       2},
      {{"find", "--names", "blank.txt", "BATH"},
       TOOL + "find --names FILE takes no NAME, not 'BATH'\n",
       2},
      // A name of several words, split by the shell.
      {{"near", "St", "Neots", "5"},
       TOOL +
           "near needs NAME and RADIUS, not also '5'\n"
           "A name of several words goes in quotes: near 'St Neots' 5\n" +
           USAGE + "near [OPTION]... NAME RADIUS\n",
       2},
      {{"find", "--start", "Church", "End"},
       TOOL +
           "find needs NAME, not also 'End'\n"
           "A name of several words goes in quotes: find 'Church End'\n" +
           USAGE + "find [OPTION]... NAME\n",
       2},
      {{"distance", "St", "Neots", "Bath"},
       TOOL +
           "distance needs NAME1 and NAME2, not also 'Bath'\n"
           "Each name of several words goes in quotes: distance 'ST "
           "NEOTS' 'GREAT PAXTON'\n" +
           USAGE + "distance [OPTION]... NAME1 NAME2\n",
       2},
      {{"near", "--at", "ST", "75", "64", "3"},
       TOOL +
           "near --at REF needs RADIUS, not also '64'\n"
           "A map reference with spaces goes in quotes: near --at "
           "'ST 75 64' 3\n" +
           USAGE + "near [OPTION]... NAME RADIUS\n",
       2},
      // Words that are no radius: no guess at a name.
      {{"near", "BATH", "5", "miles"},
       TOOL + "near needs NAME and RADIUS, not also 'miles'\n" + USAGE +
           "near [OPTION]... NAME RADIUS\n",
       2},
      // Unknown options and missing operands: the command's usage.
      {{"check", "--bogus", "parish.dat"},
       TOOL + "check: unknown option '--bogus'\n" + USAGE +
           "check FILE.dat\nTry 'velmoran-gazetteer check --help' for "
           "more.\n",
       2},
      {{"check"},
       TOOL + "check needs one FILE.dat\n" + USAGE + "check FILE.dat\n",
       2},
      {{"check", "parish.dat", "lf.dat"},
       TOOL + "check needs one FILE.dat, not also 'lf.dat'\n" + USAGE +
           "check FILE.dat\n",
       2},
      {{"build", "--bogus", "order.csv", "out.dat"},
       TOOL + "build: unknown option '--bogus'\n" + USAGE +
           "build PLACES.csv OUT.dat\nTry 'velmoran-gazetteer build --help' "
           "for more.\n",
       2},
      {{"build", "order.csv"},
       TOOL + "build needs PLACES.csv and OUT.dat\n" + USAGE +
           "build PLACES.csv OUT.dat\n",
       2},
      {{"find", "--bogus", "BATH"},
       TOOL + "find: unknown option '--bogus'\n" + USAGE +
           "find [OPTION]... NAME\n" +
           "       velmoran-gazetteer find "
           "[OPTION]... --names FILE\nTry 'velmoran-gazetteer find --help' "
           "for more.\n",
       2},
      {{"near", "BATH"},
       TOOL + "near needs NAME and RADIUS\n" + USAGE +
           "near [OPTION]... NAME RADIUS\n",
       2},
      {{"distance", "BATH", "BOX", "--file"},
       TOOL + "distance: option '--file' needs a value\n" + USAGE +
           "distance [OPTION]... NAME1 NAME2\n",
       2},
      {{"near", "BATH", "5", "--names", "x"},
       TOOL + "near: unknown option '--names'\n" + USAGE +
           "near [OPTION]... NAME RADIUS\n",
       2},
      // check refuses an empty file as find does.
      {{"check", "empty.dat"},
       "",
       1,
       false,
       "empty.dat: record 0: the file is empty: it holds no parish to "
       "find\n0 records, 1 problem\n"},
      // build: its messages in line order, whether warnings or faults.
      {{"build", "order.csv", "out.dat"},
       "order.csv:2: warning: map_ref \"SP9832\" names the 1-km square at "
       "498,232, which does not hold the grid position 398,232\n"
       "order.csv:3: empty name\n"
       "order.csv:4: warning: map_ref \"ST76\" names the 10-km square at "
       "370,160, which does not hold the grid position 383,168\n"
       "order.csv:5: warning: map_ref \"SP9832\" names the 1-km square at "
       "498,232, which does not hold the grid position 398,232\n"
       "order.csv:5: warning: the same record as line 2\n"
       "out.dat: not written (1 problem)\n",
       1},
      // The character without an ASCII spelling, not the whole name.
      {{"build", "snowman.csv", "out.dat"},
       "snowman.csv:2: name \"Ynys M\xC3\xB4n \xE2\x98\x83\" has a "
       "character without an ASCII spelling: \"\xE2\x98\x83\" (U+2603)\n"
       "out.dat: not written (1 problem)\n",
       1},
      // Commands.
      {{"build", "--help", "x"}, "", 0},
      {{"frobnicate"}, TOOL + "unknown command 'frobnicate'\n", 2},
  };
  for (const BadCase& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    if (c.needs_proj && !lon_lat_available()) continue;
    RunResult r = tool(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.substr(0, c.message.size()), c.message);
    if (c.status != 0) {
      EXPECT_EQ(r.out, c.out);
    }
  }
}

// A build without PROJ: a grid cannot be checked and a latitude,longitude
// cannot be placed, and each says so; map references still work.
TEST_F(ToolBadInput, WithoutProjGridsAndLatitudesAreRefusedSayingWhy) {
  if (lon_lat_available()) GTEST_SKIP() << "this build has PROJ";
  const std::string WITHOUT_PROJ =
      ": this velmoran-gazetteer was built "
      "without PROJ\n";
  const std::string MAP_REFERENCES_ONLY =
      ": this build takes a map reference of 4, 6, 8 or 10 figures only "
      "(ST7564, ST 75 64, ST 7500 6400): a latitude,longitude needs PROJ\n";
  const BadCase cases[] = {
      {{"find", "BATH", "--grid", "EPSG:27700"},
       TOOL + "--grid EPSG:27700" + WITHOUT_PROJ,
       2},
      {{"near", "BATH", "5", "--grid", "EPSG:29903", "--format", "csv"},
       TOOL + "--grid EPSG:29903" + WITHOUT_PROJ,
       2},
      {{"near", "--at", "51.38,-2.36", "5"},
       TOOL + "--at '51.38,-2.36'" + MAP_REFERENCES_ONLY,
       2},
      {{"near", "--at", "-2.36,51.38", "5", "--format", "json"},
       TOOL + "--at '-2.36,51.38'" + MAP_REFERENCES_ONLY,
       2},
      {{"near", "--at", "ST7564", "5", "--format", "csv"},
       TOOL + "warning: no longitude and latitude, only grid positions: "
              "built without PROJ\n",
       0},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.args[3]);
    RunResult r = tool(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(r.err.substr(0, c.message.size()), c.message);
    EXPECT_EQ(r.out.empty(), c.status != 0);
  }
}

// Every command answers --help and --version, wherever they stand among
// its other arguments, and reads no file for them.
TEST_F(ToolBadInput, EveryCommandAnswersHelpAndVersion) {
  const RunResult version = tool({"--version"});
  ASSERT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("velmoran-gazetteer ", 0), 0u);
  const std::vector<std::vector<std::string>> commands = {
      {"build", "missing.csv", "out.dat"},
      {"check", "missing.dat"},
      {"find", "BATH"},
      {"near", "BATH", "5"},
      {"distance", "BATH", "BOX"},
      {"build"},
      {"near"}};
  for (const std::vector<std::string>& command : commands) {
    for (const char* option : {"--help", "--version"}) {
      std::vector<std::string> args = command;
      args.push_back(option);
      std::string shown;
      for (const std::string& arg : args) shown += arg + " ";
      SCOPED_TRACE(shown);
      RunResult r = tool(args);
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.err, "");
      if (std::string(option) == "--version") {
        EXPECT_EQ(r.out, version.out);
      } else {
        EXPECT_EQ(r.out.rfind(USAGE + command[0], 0), 0u) << r.out;
      }
    }
  }
  EXPECT_FALSE(file_exists(dir.file("out.dat")));
}

// Where there is no parish.dat and no --file, as in a new folder, the
// message says how to name one, and an installed copy names its sample.
TEST(ToolMissingGazetteer, NamesTheFileOptionAndTheInstalledSample) {
  const std::string cannot_open =
      TOOL +
      "parish.dat: cannot open the gazetteer: No such file or "
      "directory\n";
  TempDir empty;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"find", "BATH"},
                                             {"near", "BATH", "5"},
                                             {"distance", "BATH", "BOX"}}) {
    SCOPED_TRACE(args[0]);
    RunResult r = run_program(empty.path, "", VELMORAN_TOOL_BIN, args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind(
                  cannot_open + TOOL + "name a gazetteer with --file PATH", 0),
              0u)
        << r.err;
  }
  // A gazetteer named but missing is named in the message: no more is
  // said.
  RunResult named = run_program(empty.path, "", VELMORAN_TOOL_BIN,
                                {"find", "BATH", "--file", "parish.dat"});
  EXPECT_EQ(named.err, cannot_open);

  // A copy installed under a prefix of its own, with its sample.
  TempDir prefix;
  const std::string data = prefix.file("bin/") + VELMORAN_DATA_SUBDIR;
  std::filesystem::create_directories(data);
  const std::string tool_copy = prefix.file("bin/velmoran-gazetteer");
  write_file(tool_copy, read_file(VELMORAN_TOOL_BIN));
  ASSERT_EQ(chmod(tool_copy.c_str(), 0755), 0);
  write_file(data + "/parish.dat", read_file(DATA + "parish.dat"));
  char sample[PATH_MAX];
  ASSERT_NE(realpath((data + "/parish.dat").c_str(), sample), nullptr);
  RunResult r = run_program(empty.path, "", tool_copy, {"find", "BATH"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, cannot_open + TOOL +
                       "name a gazetteer with --file PATH, such as the "
                       "installed sample: --file " +
                       sample + "\n");
  // And the sample it names answers.
  r = run_program(empty.path, "", tool_copy,
                  {"find", "BATH", "--file", sample});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
