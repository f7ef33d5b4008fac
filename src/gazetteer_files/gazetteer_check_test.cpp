/*
 * Tests the check of gazetteer files at two levels: the functions called on bytes in memory, and
 * the tool's check command run on files in a temporary directory. The inputs are 67-byte records
 * from record_line, spoiled where needed by overwriting a byte or adding some at the end. Messages
 * are compared word for word, so a change of wording in the check has to be made here too. The
 * quick test of a record, the full one and the check of a whole file are held to the same answer.
 */
#include "gazetteer_files/gazetteer_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"

namespace {

// Four records in name order, with the edge cases of that order: BATH before BATH ABBEY, which
// begins with it, and BATHFORD twice, since equal names are in order. X7966 is not a national grid
// reference, so it is not held against the position -12,9999.
std::string good_file() {
  return record_line("BATH", "SOM", "ENG", "ST7464", 374, 164) +
         record_line("BATH ABBEY", "SOM", "ENG", "ST7564", 375, 164) +
         record_line("BATHFORD", "SOM", "ENG", "ST7966", 379, 166) +
         record_line("BATHFORD", "SOM", "ENG", "X7966", -12, 9999);
}

TEST(GazetteerCheck, AGoodFileHasNoProblems) {
  CheckReport report = check_gazetteer(good_file(), "g.dat");
  EXPECT_EQ(report.records, 4);
  EXPECT_TRUE(report.problems.empty());
  // A parish whose position is unknown, as the build writes it.
  report = check_gazetteer(
      good_file() + record_line("BOX", "WIL", "ENG", "", "    ", "    "),
      "g.dat");
  // Both coordinates blank is the accepted form of an unknown position; one blank beside one with
  // digits is a problem, as the tables below show.
  EXPECT_EQ(report.records, 5);
  EXPECT_TRUE(report.problems.empty());
}

// A file cut to nothing holds no parish: the program and the tool would
// find nothing in it, so it is no gazetteer that passes.
TEST(GazetteerCheck, AnEmptyFileIsAProblem) {
  CheckReport report = check_gazetteer("", "g.dat");
  EXPECT_EQ(report.records, 0);
  EXPECT_EQ(report.problems,
            std::vector<std::string>{
                "g.dat: record 0: the file is empty: it holds no parish to "
                "find"});
}

TEST(GazetteerCheck, EachKindOfProblemIsReportedWithItsRecord) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> problems;
  };
  const std::string bath =
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164);
  const std::string box = record_line("BOX", "WIL", "ENG", "ST8368", 383, 168);
  // Offsets into the 67-byte record: 44 lies in the name, 46 in the county and 52 in the map
  // reference.
  std::string nul_name = box;
  nul_name[44] = '\0';
  std::string control_fields = box;
  control_fields[46] = '\t';
  control_fields[52] = '\x7f';
  // BATH after BOX fails because A sorts before O. In the third case record 2 has a blank grid_y
  // but an x in grid_x, so it is not taken for an unknown position and both fields are named. The
  // last case is 67 + 67 + 4 = 138 bytes, and its leftover is numbered 2, the index after the two
  // whole records.
  const Case cases[] = {
      {"out of order",
       box + bath,
       {"b.dat: record 1: name \"BATH\" is out of order after \"BOX\" (exact "
        "and start-of-name searches can miss parishes)"}},
      {"lower case",
       bath + record_line("Box", "WIL", "ENG", "ST8368", 383, 168),
       {"b.dat: record 1: lower-case letters in name \"Box\" (never matched by "
        "the exact, substring and start-of-name searches)"}},
      {"no digits",
       record_line("A", "SOM", "ENG", "ST7464", "    ", " 164") +
           record_line("B", "SOM", "ENG", "ST7464", " 374", "  - ") +
           record_line("C", "SOM", "ENG", "ST7464", " x  ", "    "),
       {"b.dat: record 0: grid_x has no digits (position unknown)",
        "b.dat: record 1: grid_y has no digits (position unknown)",
        "b.dat: record 2: grid_x and grid_y have no digits (position "
        "unknown)"}},
      {"NUL", bath + nul_name, {"b.dat: record 1: NUL byte in name"}},
      {"control bytes",
       control_fields,
       {"b.dat: record 0: control byte 0x09 in county",
        "b.dat: record 0: control byte 0x7F in map_ref"}},
      {"left over",
       bath + box + "BATH",
       {"b.dat: record 2: 4 bytes left over: the size, 138 bytes, is not a "
        "whole number of 67-byte records"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CheckReport report = check_gazetteer(c.bytes, "b.dat");
    EXPECT_EQ(report.problems, c.problems);
  }
}

TEST(GazetteerCheck, TheQuickTestOfARecordFindsTheDamageThatTheWholeOneDoes) {
  struct Case {
    const char* what;
    std::string record;
    bool sound;  // record_damage finds nothing
  };
  // Byte 56 holds the last digit of ST7464, the end of the map reference, where a scan that
  // stopped one byte short would miss the NUL.
  std::string nul_in_map_ref =
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164);
  nul_in_map_ref[56] = '\0';
  std::string del_in_county = nul_in_map_ref;
  // Puts the digit back, so that the 127 in the county is the only damage in this record.
  del_in_county[56] = '4';
  del_in_county[46] = '\x7f';
  // Several cases sit at a limit: the characters next to a and z in ASCII pass in a name, while z
  // itself is damage.
  const Case cases[] = {
      {"as built", record_line("BATH", "SOM", "ENG", "ST7464", 374, 164), true},
      {"a 10-km reference", record_line("BATH", "SOM", "ENG", "ST76", 374, 164),
       true},
      {"letters alone", record_line("BATH", "SOM", "ENG", "ST", 374, 164),
       true},
      {"no reference", record_line("BATH", "SOM", "ENG", "", 374, 164), true},
      {"another grid's reference",
       record_line("BATHFORD", "SOM", "ENG", "X7966", -12, 9999), true},
      {"position unknown", record_line("BOX", "WIL", "ENG", "", "    ", "    "),
       true},
      {"letters beside a..z", record_line("A`{Z@", "SOM", "ENG", "", 1, 1),
       true},
      {"a byte above ASCII", record_line("CAF\xc9", "SOM", "ENG", "", 1, 1),
       true},
      {"a reference with a space",
       record_line("BATH", "SOM", "ENG", "ST74 64", 374, 164), true},
      {"what is not a reference",
       record_line("BATH", "SOM", "ENG", "ST7 64", 398, 164), true},
      {"a reference in lower case",
       record_line("BATH", "SOM", "ENG", "st7464", 374, 164), true},
      {"a lower-case name", record_line("Bath", "SOM", "ENG", "", 1, 1), false},
      {"z in a name", record_line("BATHz", "SOM", "ENG", "", 1, 1), false},
      {"a NUL in the map reference's last byte", nul_in_map_ref, false},
      {"127 in the county", del_in_county, false},
      {"a tab in the name", record_line("BA\tTH", "SOM", "ENG", "", 1, 1),
       false},
      {"letters in grid_x",
       record_line("BATH", "SOM", "ENG", "", "ABCD", " 164"), false},
      {"one coordinate blank",
       record_line("BATH", "SOM", "ENG", "", " 374", "    "), false},
      // A problem of the check, but no damage: build warns of it and
      // keeps it.
      {"a reference of another square",
       record_line("BATH", "SOM", "ENG", "ST7464", 398, 164), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The two functions below get a bare pointer without a length, so a record of another size has
    // to stop the test before they read it.
    ASSERT_EQ(c.record.size(), 67u);
    std::vector<std::string> problems;
    record_damage(c.record.data(), 3, "q.dat", &problems);
    EXPECT_EQ(problems.empty(), c.sound);
    EXPECT_EQ(record_is_sound(c.record.data()), c.sound);
    // The record by itself has the damage that a whole check finds in it.
    CheckReport whole = check_gazetteer(c.record, "q.dat");
    // The report's damage holds indices, not texts, so they are looked up in problems before the
    // comparison.
    std::vector<std::string> damage;
    for (size_t i : whole.damage) damage.push_back(whole.problems.at(i));
    std::vector<std::string> alone;
    // Index 0 here, not 3 as above, because the messages contain the record's number and this
    // record is the first in the whole check.
    record_damage(c.record.data(), 0, "q.dat", &alone);
    EXPECT_EQ(damage, alone);
  }
  // The map reference that disagrees is a problem all the same.
  CheckReport disagreeing = check_gazetteer(
      record_line("BATH", "SOM", "ENG", "ST7464", 398, 164), "q.dat");
  // ST7464 names the square at 374,164, while the position is 398,164: this is listed in problems,
  // but its index is not in damage.
  EXPECT_EQ(disagreeing.problems.size(), 1u);
  EXPECT_TRUE(disagreeing.damage.empty());
}

// The earlier record is passed first and the second one is blamed, under the index given. The same
// name twice is in order.
TEST(GazetteerCheck, TwoRecordsOutOfOrderNameTheLater) {
  const std::string box = record_line("BOX", "WIL", "ENG", "", 1, 1);
  const std::string bath = record_line("BATH", "SOM", "ENG", "", 1, 1);
  EXPECT_EQ(order_problem(bath.data(), box.data(), 7, "o.dat"), "");
  EXPECT_EQ(order_problem(bath.data(), bath.data(), 7, "o.dat"), "");
  // The words of check's own problem (pinned in the table above), for the
  // record given.
  EXPECT_EQ(order_problem(box.data(), bath.data(), 7, "o.dat"),
            "o.dat: record 7: name \"BATH\" is out of order after \"BOX\" "
            "(exact and start-of-name searches can miss parishes)");
}

TEST(GazetteerCheck, RecordsWithLfLineEndsGetAHint) {
  std::string lf;
  for (const char* name : {"ASH", "BATH", "BOX"}) {
    std::string line = record_line(name, "SOM", "ENG", "ST7464", 374, 164);
    // Keeps the 65 bytes before CR LF and ends them with LF alone, giving 66-byte lines: three
    // make 198 bytes, which is two records of 67 and 64 bytes left over.
    lf += line.substr(0, 65) + "\n";
  }
  CheckReport report = check_gazetteer(lf, "lf.dat");
  EXPECT_EQ(report.records, 2);
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "lf.dat: record 2: 64 bytes left over: the size, 198 bytes, is "
                "not a whole number of 67-byte records (it looks like 66-byte "
                "records with LF line ends; records end in CR LF; no record "
                "checked)"}));
}

// One problem does not stop the check. Record 0 has two and still serves as the predecessor of
// record 1: A sorts before b, since capitals come before lower-case letters in ASCII. The two
// bytes at the end make 67 + 67 + 2 = 136.
TEST(GazetteerCheck, AllProblemsOfAFileAreReported) {
  std::string bytes = record_line("b", "SOM", "ENG", "", "    ", "   1") +
                      record_line("A", "SOM", "ENG", "", 1, 1) + "xy";
  CheckReport report = check_gazetteer(bytes, "m.dat");
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "m.dat: record 0: lower-case letters in name \"b\" (never "
                "matched by the exact, substring and start-of-name searches)",
                "m.dat: record 0: grid_x has no digits (position unknown)",
                "m.dat: record 1: name \"A\" is out of order after \"b\" "
                "(exact and start-of-name searches can miss parishes)",
                "m.dat: record 2: 2 bytes left over: the size, 136 bytes, is "
                "not a whole number of 67-byte records",
            }));
}

TEST(CheckCommand, PrintsProblemsAndTheCountsAndSetsTheStatus) {
  TempDir dir;
  write_file(dir.file("good.dat"), good_file());
  RunResult r =
      run_program(dir.path, "", VELMORAN_TOOL_BIN, {"check", "good.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "4 records, 0 problems\n");
  EXPECT_EQ(r.err, "");

  write_file(dir.file("bad.dat"),
             record_line("BOX", "WIL", "ENG", "ST8368", 383, 168) +
                 record_line("BATH", "SOM", "ENG", "ST7464", "    ", " 164"));
  r = run_program(dir.path, "", VELMORAN_TOOL_BIN, {"check", "bad.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            "bad.dat: record 1: grid_x has no digits (position unknown)\n"
            "bad.dat: record 1: name \"BATH\" is out of order after \"BOX\" "
            "(exact and start-of-name searches can miss parishes)\n"
            "2 records, 2 problems\n");

  // A file that cannot be read gives status 1 just as one with problems does; the message on
  // standard error tells them apart.
  r = run_program(dir.path, "", VELMORAN_TOOL_BIN, {"check", "none.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "none.dat: cannot read: No such file or directory\n");
}

TEST(CheckCommand, RefusesWhatIsNotARegularFile) {
  // A device would be read without end, a named pipe would block.
  TempDir dir;
  mkdir(dir.file("folder").c_str(), 0700);
  mkfifo(dir.file("pipe").c_str(), 0600);
  // A link to a device: the refusal has to depend on what the link leads to, not on the link.
  symlink("/dev/zero", dir.file("zeros").c_str());
  for (const char* name : {"/dev/zero", "folder", "pipe", "zeros"}) {
    RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, {"check", name});
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.out, "") << name;
    EXPECT_EQ(r.err, std::string(name) + ": cannot read: not a regular file\n");
  }
}

TEST(CheckCommand, CountsInTheSingular) {
  TempDir dir;
  const std::string bath =
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164);
  const std::string box = record_line("BOX", "WIL", "ENG", "ST8368", 383, 168);
  struct Case {
    std::string bytes;
    std::string last_line;
  };
  const Case cases[] = {
      {bath, "1 record, 0 problems\n"},
      {box + bath, "2 records, 1 problem\n"},
      {"", "0 records, 1 problem\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_line);
    write_file(dir.file("g.dat"), c.bytes);
    RunResult r =
        run_program(dir.path, "", VELMORAN_TOOL_BIN, {"check", "g.dat"});
    // Without this, a shorter output would make the unsigned subtraction below wrap and substr
    // throw.
    ASSERT_GE(r.out.size(), c.last_line.size());
    EXPECT_EQ(r.out.substr(r.out.size() - c.last_line.size()), c.last_line);
  }
}

}  // namespace
