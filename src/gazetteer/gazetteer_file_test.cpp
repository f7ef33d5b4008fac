/*
 * Checks reading of parish.dat through a bare descriptor: counting records, fetching one by index
 * and scanning in batches. The content is built so that the name of each record tells its index,
 * and a skipped, repeated or misplaced record shows up by name. Apart from the test on opening,
 * the tests hand that content to a GazetteerFixture and use its descriptor, whose file position
 * read_record, read_batch and scan_gazetteer all move. For the scans, scan collects what was
 * handed on and expect_in_order compares it with the expected run.
 */
#include "gazetteer/gazetteer_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness.h"

namespace {

std::string numbered_name(long i) {
  char name[32];
  std::snprintf(name, sizeof name, "P%05ld", i);
  return name;
}

// `count` records named P00000, P00001, ... with grid (i % 1000, i / 1000),
// then `tail` bytes of a torn record.
std::string gazetteer_text(long count, int tail = 0) {
  std::string text;
  for (long i = 0; i < count; ++i) {
    // Record 2001, for example, is named P02001 and gets the grid (1, 2).
    text += record_line(numbered_name(i), "AAA", "BBB", "SU0000",
                        static_cast<int>(i % 1000), static_cast<int>(i / 1000));
  }
  // A tail of 0 adds nothing, and one below RECORD_SIZE leaves a piece too short to count as a
  // record.
  text += record_line(numbered_name(count), "AAA", "BBB", "SU0000", 1, 1)
              .substr(0, tail);
  return text;
}

std::string trimmed(const char* name) {
  std::string s = name;
  // Without a space find returns npos, and substr then keeps the whole name.
  return s.substr(0, s.find(' '));
}

TEST(GazetteerFile, RecordCountIsWholeRecordsOnly) {
  // A batch of 134000 bytes holds 2,000 records, so a record has 67. Three records and a tail of
  // 66 make 267 bytes, which still divide down to 3.
  struct Case {
    long records;
    int tail;
  } cases[] = {{0, 0}, {0, 66}, {1, 0}, {3, 10}, {3, 66}, {2001, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    GazetteerFixture g(gazetteer_text(c.records, c.tail));
    ASSERT_GE(g.fd, 0);
    EXPECT_EQ(gazetteer_record_count(g.fd), c.records);
  }
}

TEST(GazetteerFile, ReadRecordByIndexFromAnyPosition) {
  GazetteerFixture g(gazetteer_text(5));
  Parish p;
  p.next = nullptr;
  ASSERT_TRUE(read_record(g.fd, &p, 4));
  EXPECT_EQ(trimmed(p.name), "P00004");
  EXPECT_EQ(p.grid_x, 4);
  ASSERT_TRUE(read_record(g.fd, &p, 0));
  EXPECT_EQ(trimmed(p.name), "P00000");
  EXPECT_STREQ(p.county2, "BBB");
  // Positioning is absolute: a batch read on from there changes nothing.
  std::vector<char> batch(READ_BATCH_BYTES);
  // Reading record 0 left the position at byte 67, so four of the five records remain, and the
  // read after that finds the end of the file.
  EXPECT_EQ(read_batch(g.fd, batch.data()), 4 * RECORD_SIZE);
  EXPECT_EQ(read_batch(g.fd, batch.data()), 0);
  ASSERT_TRUE(read_record(g.fd, &p, 2));
  EXPECT_EQ(trimmed(p.name), "P00002");
}

TEST(GazetteerFile, ReadPastTheLastWholeRecordDecodesNothing) {
  GazetteerFixture g(gazetteer_text(3, 40));
  Parish p;
  p.next = nullptr;
  ASSERT_TRUE(read_record(g.fd, &p, 2));
  // Index 3 is the torn piece and index 4 lies beyond the file: the parish
  // keeps what the last whole record gave it.
  EXPECT_FALSE(read_record(g.fd, &p, 3));
  EXPECT_EQ(trimmed(p.name), "P00002");
  EXPECT_FALSE(read_record(g.fd, &p, 4));
  EXPECT_EQ(trimmed(p.name), "P00002");
  EXPECT_EQ(p.grid_x, 2);
}

TEST(GazetteerFile, OpenLooksInTheCurrentDirectory) {
  TempDir dir;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  int missing = open_gazetteer();
  write_file("parish.dat", gazetteer_text(1));
  int present = open_gazetteer();
  // Goes back before anything is checked: a failing ASSERT returns at once and would leave the
  // later tests in the temporary directory.
  ASSERT_EQ(chdir(here), 0);
  EXPECT_LT(missing, 0);
  ASSERT_GE(present, 0);
  EXPECT_EQ(gazetteer_record_count(present), 1);
  close_gazetteer(present);
}

// Runs a scan over `content` and returns the names handed to the step; the
// step asks to stop after `stop_after` records when that is not 0.
struct ScanResult {
  std::vector<std::string> names;
  off_t position_after = 0;
};

ScanResult scan(const std::string& content, long stop_after = 0) {
  GazetteerFixture g(content);
  std::vector<char> batch(READ_BATCH_BYTES);
  Parish working;
  working.next = nullptr;
  ScanResult result;
  scan_gazetteer(g.fd, batch.data(), &working, [&](const Parish& parish) {
    // The scan decodes every record into this one Parish, so the name has to be copied out before
    // the next step overwrites it.
    EXPECT_EQ(&parish, &working);
    result.names.push_back(trimmed(parish.name));
    return stop_after == 0 ||
           static_cast<long>(result.names.size()) < stop_after;
  });
  // Each batch read moves the position on, so it shows how much was read before the scan ended.
  result.position_after = ::lseek(g.fd, 0, SEEK_CUR);
  return result;
}

void expect_in_order(const std::vector<std::string>& names, long count) {
  // The sizes must agree before the loop indexes names; a failure here returns from this helper
  // only, not from the test that called it.
  ASSERT_EQ(static_cast<long>(names.size()), count);
  for (long i = 0; i < count; ++i) {
    if (names[i] != numbered_name(i)) {
      ADD_FAILURE() << "record " << i << " came as " << names[i];
      return;
    }
  }
}

TEST(ScanGazetteer, HandsEveryWholeRecordInFileOrder) {
  struct Case {
    long records;
    int tail;
  } cases[] = {{0, 0},    {1, 0},     {5, 0},    {5, 30},   {1999, 0},
               {2000, 0}, {2000, 66}, {2001, 0}, {4005, 0}, {4005, 12}};
  // With exactly 2000 records the scan needs a second read, which returns 0. With 66 bytes more,
  // that read brings a piece that is not decoded and ends the scan.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, " +
                 std::to_string(c.tail) + " bytes more");
    expect_in_order(scan(gazetteer_text(c.records, c.tail)).names, c.records);
  }
}

TEST(ScanGazetteer, StepThatStopsMidBatchEndsTheScanAtOnce) {
  // Stops within the first batch, at its last record, and within the second;
  // no further batch is read after the stop.
  struct Case {
    // Stopping at record 2000 must leave the position at 134000, though the batch is used up.
    // Stopping at 4004 leaves it at the end of the file, because the third read already took the
    // last five records.
    long stop_after;
    off_t position;
  } cases[] = {{1, READ_BATCH_BYTES},
               {700, READ_BATCH_BYTES},
               {2000, READ_BATCH_BYTES},
               {2001, 2 * READ_BATCH_BYTES},
               {4004, 4005 * RECORD_SIZE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stop_after);
    ScanResult r = scan(gazetteer_text(4005), c.stop_after);
    expect_in_order(r.names, c.stop_after);
    EXPECT_EQ(r.position_after, c.position);
  }
}

TEST(ScanGazetteer, ReadsFromTheCurrentPosition) {
  GazetteerFixture g(gazetteer_text(6));
  // The scan does not rewind, so starting at byte 268 it hands on only the records with index 4
  // and 5.
  ASSERT_EQ(::lseek(g.fd, 4 * RECORD_SIZE, SEEK_SET), 4 * RECORD_SIZE);
  std::vector<char> batch(READ_BATCH_BYTES);
  Parish working;
  std::vector<std::string> names;
  scan_gazetteer(g.fd, batch.data(), &working, [&](const Parish& parish) {
    names.push_back(trimmed(parish.name));
    return true;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"P00004", "P00005"}));
}

}  // namespace
