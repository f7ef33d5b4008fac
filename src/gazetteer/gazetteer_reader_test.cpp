#include "gazetteer/gazetteer_reader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "gazetteer/gazetteer_reader_testing.h"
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
    text += record_line(numbered_name(i), "AAA", "BBB", "SU0000",
                        static_cast<int>(i % 1000), static_cast<int>(i / 1000));
  }
  text += record_line(numbered_name(count), "AAA", "BBB", "SU0000", 1, 1)
              .substr(0, static_cast<size_t>(tail));
  return text;
}

std::string trimmed(const char* name) {
  std::string s = name;
  return s.substr(0, s.find(' '));
}

TEST(GazetteerReader, RecordCountIsWholeRecordsOnly) {
  struct Case {
    long records;
    int tail;
  } cases[] = {{0, 0}, {0, 66}, {1, 0}, {3, 10}, {3, 66}, {2001, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    GazetteerFixture g(gazetteer_text(c.records, c.tail));
    ASSERT_TRUE(g.opened);
    EXPECT_EQ(g.reader.record_count(), c.records);
  }
}

// A file held in memory reads as the file does, record numbers included,
// also once the file on disk has changed; one too big is not held.
TEST(GazetteerReader, AFileHeldInMemoryReadsAsTheFileDoes) {
  GazetteerFixture fixture(gazetteer_text(4100, 30));
  ASSERT_TRUE(fixture.opened);
  EXPECT_FALSE(hold_in_memory(&fixture.reader, 1000));
  std::vector<std::string> before;
  std::vector<long> numbers;
  ReadResult read = scan_gazetteer(&fixture.reader, [&](const Parish& p) {
    before.push_back(p.name);
    numbers.push_back(p.record);
    return true;
  });
  ASSERT_TRUE(read.ok());
  ASSERT_TRUE(hold_in_memory(&fixture.reader, 1LL << 30));
  write_file(fixture.dir.file("parish.dat"), "");
  std::vector<std::string> after;
  read = scan_gazetteer(&fixture.reader, [&](const Parish& p) {
    after.push_back(p.name);
    EXPECT_EQ(p.record, static_cast<long>(after.size()));
    return true;
  });
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(after, before);
  EXPECT_EQ(numbers.back(), 4100);
  Parish parish{};
  ASSERT_TRUE(read_record(&fixture.reader, 4099, &parish).whole);
  EXPECT_STREQ(parish.name, before.back().c_str());
  EXPECT_EQ(parish.record, 4100);
  EXPECT_FALSE(read_record(&fixture.reader, 4100, &parish).whole);
}

TEST(GazetteerReader, ReadRecordByIndexFromAnyPosition) {
  GazetteerFixture g(gazetteer_text(5));
  ASSERT_TRUE(g.opened);
  Parish p;
  ASSERT_TRUE(read_record(&g.reader, 4, &p).whole);
  EXPECT_EQ(trimmed(p.name), "P00004");
  EXPECT_EQ(p.grid_x, 4);
  ASSERT_TRUE(read_record(&g.reader, 0, &p).whole);
  EXPECT_EQ(trimmed(p.name), "P00000");
  EXPECT_STREQ(p.county2, "BBB");
  // Positioning is absolute: a whole scan in between changes nothing.
  long scanned = 0;
  EXPECT_TRUE(scan_gazetteer(&g.reader, [&](const Parish&) {
                ++scanned;
                return true;
              }).ok());
  EXPECT_EQ(scanned, 5);
  ASSERT_TRUE(read_record(&g.reader, 2, &p).whole);
  EXPECT_EQ(trimmed(p.name), "P00002");
  // Every read by index is counted; the scan's batch reads are not.
  EXPECT_EQ(GazetteerReaderTesting::records_read(g.reader), 3);
}

TEST(GazetteerReader, ReadPastTheLastWholeRecordDecodesNothing) {
  GazetteerFixture g(gazetteer_text(3, 40));
  ASSERT_TRUE(g.opened);
  Parish p;
  ASSERT_TRUE(read_record(&g.reader, 2, &p).whole);
  // Index 3 is the torn piece, index 4 lies beyond the file and -1 before
  // it: the parish keeps what the last whole record gave it.
  for (long index : {3L, 4L, -1L}) {
    SCOPED_TRACE(index);
    RecordRead read = read_record(&g.reader, index, &p);
    EXPECT_FALSE(read.whole);
    EXPECT_EQ(read.error, 0);  // running off the end is not a read error
    EXPECT_EQ(trimmed(p.name), "P00002");
    EXPECT_EQ(p.grid_x, 2);
  }
  EXPECT_EQ(GazetteerReaderTesting::records_read(g.reader), 4);
}

TEST(GazetteerReader, OpenLooksInTheCurrentDirectory) {
  TempDir dir;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  GazetteerReader missing;
  OpenStatus missing_status = open_gazetteer(&missing);
  write_file(PARISH_FILE, gazetteer_text(1));
  GazetteerReader present;
  OpenStatus present_status = open_gazetteer(&present);
  ASSERT_EQ(chdir(here), 0);
  EXPECT_EQ(missing_status, OpenStatus::missing);
  EXPECT_EQ(missing.record_count(), 0);
  ASSERT_EQ(present_status, OpenStatus::opened);
  EXPECT_EQ(present.record_count(), 1);
  EXPECT_NE(GazetteerReaderTesting::batch(present), nullptr);
}

TEST(GazetteerReader, OnlyARegularFileOpens) {
  TempDir dir;
  const std::string directory = dir.file("parish.dat");
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  GazetteerReader as_directory;
  EXPECT_EQ(open_gazetteer(&as_directory, directory.c_str()),
            OpenStatus::missing);
  const std::string fifo = dir.file("pipe.dat");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  GazetteerReader as_fifo;  // must not wait for a writer
  EXPECT_EQ(open_gazetteer(&as_fifo, fifo.c_str()), OpenStatus::missing);
}

TEST(GazetteerReader, AFailingReadIsReturnedAndEndsTheReading) {
  // A descriptor that cannot be read as a file (a directory) stands in for a
  // failing disk.
  TempDir dir;
  GazetteerReader reader;
  int fd = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  GazetteerReaderTesting::adopt(&reader, fd, 3);

  Parish p = {};
  RecordRead read = read_record(&reader, 0, &p);
  EXPECT_FALSE(read.whole);
  EXPECT_EQ(read.error, EISDIR);
  long scanned = 0;
  ReadResult scanning = scan_gazetteer(&reader, [&](const Parish&) {
    ++scanned;
    return true;
  });
  EXPECT_EQ(scanned, 0);
  EXPECT_EQ(scanning.error, EISDIR);
  EXPECT_FALSE(scanning.ok());
  // Each read says how it ended: a later one that fails says so again.
  EXPECT_EQ(scan_batches(&reader, [](const char*, long) { return true; }).error,
            EISDIR);
}

// Runs a scan over `content` and returns the names handed to the step; the
// step asks to stop after `stop_after` records when that is not 0.
std::vector<std::string> scan(const std::string& content, long stop_after = 0) {
  GazetteerFixture g(content);
  EXPECT_TRUE(g.opened);
  std::vector<std::string> names;
  EXPECT_TRUE(scan_gazetteer(&g.reader, [&](const Parish& parish) {
                names.push_back(trimmed(parish.name));
                return stop_after == 0 ||
                       static_cast<long>(names.size()) < stop_after;
              }).ok());
  return names;
}

void expect_in_order(const std::vector<std::string>& names, long count) {
  ASSERT_EQ(static_cast<long>(names.size()), count);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] != numbered_name(static_cast<long>(i))) {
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
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, " +
                 std::to_string(c.tail) + " bytes more");
    expect_in_order(scan(gazetteer_text(c.records, c.tail)), c.records);
  }
}

TEST(ScanGazetteer, StepThatStopsEndsTheScanAtOnce) {
  // Stops within the first batch, at its last record, within the second and
  // at the last record but one of the file.
  for (long stop_after : {1L, 700L, 2000L, 2001L, 4004L}) {
    SCOPED_TRACE(stop_after);
    expect_in_order(scan(gazetteer_text(4005), stop_after), stop_after);
  }
}

TEST(ScanGazetteer, AlwaysScansFromTheStartOfTheFile) {
  GazetteerFixture g(gazetteer_text(6));
  ASSERT_TRUE(g.opened);
  Parish p;
  ASSERT_TRUE(read_record(&g.reader, 4, &p).whole);
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<std::string> names;
    EXPECT_TRUE(scan_gazetteer(&g.reader, [&](const Parish& parish) {
                  names.push_back(trimmed(parish.name));
                  return names.size() < 3;  // the first pass stops early
                }).ok());
    EXPECT_EQ(names, (std::vector<std::string>{"P00000", "P00001", "P00002"}));
  }
}

// The batches a scan hands on: their lengths, and how many there were.
std::vector<long> batch_lengths(const std::string& content,
                                long stop_after_batches = 0) {
  GazetteerFixture g(content);
  EXPECT_TRUE(g.opened);
  std::vector<long> lengths;
  ReadResult read =
      scan_batches(&g.reader, [&](const char* bytes, long length) {
        EXPECT_EQ(bytes, GazetteerReaderTesting::batch(g.reader));
        lengths.push_back(length);
        return stop_after_batches == 0 ||
               static_cast<long>(lengths.size()) < stop_after_batches;
      });
  EXPECT_TRUE(read.ok());
  return lengths;
}

TEST(ScanBatches, HandsWholeRecordsInBatchesOfTwoThousand) {
  const long full = 2000 * RECORD_SIZE;
  ASSERT_EQ(full, READ_BATCH_BYTES);
  struct Case {
    long records;
    int tail;
    std::vector<long> lengths;
  } cases[] = {
      {0, 0, {}},
      {0, 66, {}},  // a torn record alone is handed on as nothing
      {3, 10, {3 * RECORD_SIZE}},
      {2000, 0, {full}},
      {2000, 66, {full}},
      {2001, 0, {full, RECORD_SIZE}},
      {4005, 12, {full, full, 5 * RECORD_SIZE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + " records, " +
                 std::to_string(c.tail) + " bytes more");
    EXPECT_EQ(batch_lengths(gazetteer_text(c.records, c.tail)), c.lengths);
  }
}

TEST(ScanBatches, FalseFromTheBatchStepEndsTheScan) {
  const long full = 2000 * RECORD_SIZE;
  EXPECT_EQ(batch_lengths(gazetteer_text(4005), 1), std::vector<long>{full});
  EXPECT_EQ(batch_lengths(gazetteer_text(4005), 2),
            (std::vector<long>{full, full}));
}

// Another program truncates the file in place while it is scanned: the
// records it held at opening are not all there, and the scan says so rather
// than end as if the file were whole.
TEST(ScanBatches, AFileCutShortDuringTheScanFailsAsARead) {
  const long full = 2000 * RECORD_SIZE;
  struct Case {
    const char* what;
    long cut_to;  // bytes left after the first batch has been handed on
    std::vector<long> lengths;
  } cases[] = {
      {"cut at a batch's end", full, {full}},
      {"cut inside a record",
       full + 3 * RECORD_SIZE + 20,
       {full, 3 * RECORD_SIZE}},
      {"emptied", 0, {full}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GazetteerFixture g(gazetteer_text(5000));
    ASSERT_TRUE(g.opened);
    std::string path = g.dir.file(PARISH_FILE);
    std::vector<long> lengths;
    ReadResult read = scan_batches(&g.reader, [&](const char*, long length) {
      if (lengths.empty()) {
        EXPECT_EQ(truncate(path.c_str(), c.cut_to), 0);
      }
      lengths.push_back(length);
      return true;
    });
    EXPECT_EQ(read.error, EIO);
    EXPECT_EQ(lengths, c.lengths);
  }
}

}  // namespace
