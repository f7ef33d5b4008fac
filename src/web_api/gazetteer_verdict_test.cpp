/*
 * Asks for verdicts on real files in a temporary folder and watches both the answer given and the
 * count of whole checks made. One GazetteerVerdicts lives through each test, since what is kept
 * from one call to the next is the thing under test. The test of versions sets modification times
 * by hand, so that a new version does not hang on the clock's step between two quick writes.
 */
#include "web_api/gazetteer_verdict.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "harness.h"

namespace {

const std::string GOOD = record_line("BATH", "SOM", "ENG", "", 374, 164) +
                         record_line("BOX", "WIL", "ENG", "", 384, 168);
// The two records of GOOD swapped: the size stays the same and only the order is damage.
const std::string OUT_OF_ORDER =
    record_line("BOX", "WIL", "ENG", "", 384, 168) +
    record_line("BATH", "SOM", "ENG", "", 374, 164);

// Sets the file's modification time to `seconds` after the epoch.
void set_modified(const std::string& path, long seconds) {
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST(GazetteerVerdict, EachVersionOfTheFileIsCheckedOnce) {
  TempDir dir;
  std::string path = dir.file("parish.dat");
  write_file(path, GOOD);
  set_modified(path, 1000);
  GazetteerVerdicts verdicts;
  for (int i = 0; i < 3; ++i) {
    Verdict v = gazetteer_verdict(&verdicts, path, "parish.dat");
    EXPECT_EQ(v.state, VerdictState::passed);
    EXPECT_EQ(v.refusal, "");
  }
  EXPECT_EQ(verdicts.checks, 1);

  // Each thing that makes a new version: new bytes of the same size in
  // place with a new time, the same bytes with a new time, and a new file
  // renamed over the old one (a new inode).
  struct Change {
    const char* what;
    std::string content;  // written in place, or renamed in with `rename`
    bool rename;
    long modified;
    VerdictState state;
  };
  // Each row starts from the file that the row before left. The renamed file has the size and the
  // time 3000 of the one it replaces, so only its inode tells them apart.
  const Change changes[] = {
      {"damaged in place", OUT_OF_ORDER, false, 2000, VerdictState::refused},
      {"only touched", OUT_OF_ORDER, false, 3000, VerdictState::refused},
      {"renamed in", GOOD, true, 3000, VerdictState::passed},
      {"grown", GOOD + GOOD.substr(0, 67 * 1), false, 4000,
       VerdictState::refused},
  };
  long checks = verdicts.checks;
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    std::string target = c.rename ? path + ".new" : path;
    write_file(target, c.content);
    set_modified(target, c.modified);
    if (c.rename) {
      ASSERT_EQ(std::rename(target.c_str(), path.c_str()), 0);
    }
    Verdict first = gazetteer_verdict(&verdicts, path, "parish.dat");
    Verdict again = gazetteer_verdict(&verdicts, path, "parish.dat");
    EXPECT_EQ(first.state, c.state);
    EXPECT_EQ(again.state, c.state);
    EXPECT_EQ(first.refusal, again.refusal);
    // Two calls add one check: the first finds a new version, the second takes the kept verdict.
    // The count goes from 1 to 5 over the four rows.
    EXPECT_EQ(verdicts.checks, ++checks);
    FileVersion now;
    ASSERT_TRUE(file_version(path, &now));
    EXPECT_TRUE(first.version == now);
  }
}

TEST(GazetteerVerdict, ARefusalGivesTheFirstProblemTheirCountAndTheAdvice) {
  TempDir dir;
  std::string path = dir.file("parish.dat");
  // Out of order twice over, and a lower-case name.
  write_file(path, record_line("C", "SOM", "ENG", "", 1, 1) +
                       record_line("B", "SOM", "ENG", "", 1, 1) +
                       record_line("A", "SOM", "ENG", "", 1, 1) +
                       record_line("Bz", "SOM", "ENG", "", 1, 1));
  GazetteerVerdicts verdicts;
  Verdict v = gazetteer_verdict(&verdicts, path, "parish.dat");
  EXPECT_EQ(v.state, VerdictState::refused);
  // rfind from position 0 matches only at the very start. Records count from 0, so B, the second,
  // is record 1.
  EXPECT_EQ(v.refusal.rfind("parish.dat: record 1: name \"B\" is out of order "
                            "after \"C\"",
                            0),
            0u)
      << v.refusal;
  const std::string end =
      " (3 problems in all); try velmoran-gazetteer check parish.dat";
  // Without this stop a shorter refusal would make the subtraction below wrap and substr throw.
  ASSERT_GE(v.refusal.size(), end.size());
  EXPECT_EQ(v.refusal.substr(v.refusal.size() - end.size()), end);
}

TEST(GazetteerVerdict, AFileThatCannotBeReadHasNoVerdict) {
  TempDir dir;
  GazetteerVerdicts verdicts;
  Verdict missing =
      gazetteer_verdict(&verdicts, dir.file("parish.dat"), "parish.dat");
  EXPECT_EQ(missing.state, VerdictState::unreadable);
  // A folder can be looked at, so this one fails later, at the read; both fail before the count
  // goes up.
  Verdict folder = gazetteer_verdict(&verdicts, dir.path, "parish.dat");
  EXPECT_EQ(folder.state, VerdictState::unreadable);
  EXPECT_EQ(verdicts.checks, 0);
}

}  // namespace
