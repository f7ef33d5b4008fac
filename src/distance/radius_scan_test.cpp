#include "distance/radius_scan.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "gazetteer/gazetteer_reader_testing.h"
#include "gazetteer/grid_distance.h"
#include "harness.h"

namespace {

// A line of parishes one kilometre apart along y = 10, with the centre at
// x = 0, two parishes without a position and a torn last record.
std::string line_of_parishes() {
  std::string content;
  for (int x = 0; x <= 20; ++x) {
    content += record_line("P" + std::to_string(100 + x), "AAA", "BBB",
                           "SU0000", x, 10);
    if (x == 5) {
      content += record_line("UNKNOWN", "AAA", "BBB", "SU0000", "    ", "  10");
      content +=
          record_line("UNKNOWN2", "AAA", "BBB", "SU0000", "   5", "    ");
    }
  }
  return content +
         record_line("TORN", "AAA", "BBB", "SU0000", 1, 10).substr(0, 40);
}

// A centre parish at (x, y).
Parish known_at(int x, int y) {
  Parish p = {};
  p.grid_x = x;
  p.grid_y = y;
  p.grid_known = true;
  return p;
}

Parish centre() { return known_at(0, 10); }

TEST(RadiusScan, HandsOnEveryParishWithinTheRadiusInFileOrder) {
  struct Case {
    double radius;
    long found;
  } cases[] = {{0.5, 1}, {1, 2}, {7.5, 8}, {20, 21}, {1000, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    GazetteerFixture fixture(line_of_parishes());
    ASSERT_TRUE(fixture.opened);
    std::vector<double> distances;
    ReadResult read = scan_radius(&fixture.reader, centre(), c.radius,
                                  [&](const Parish&, double d) {
                                    distances.push_back(d);
                                    return true;
                                  });
    EXPECT_TRUE(read.ok());
    ASSERT_EQ(static_cast<long>(distances.size()), c.found);
    for (size_t i = 0; i < distances.size(); ++i) {
      EXPECT_DOUBLE_EQ(distances[i], static_cast<double>(i));
    }
  }
}

// Around a point, each parish stands at the centre of its square: the point
// (0.5, 10.5) is the centre of P100's square.
TEST(RadiusScan, AroundAPointMeasuresToTheCentresOfTheSquares) {
  struct Case {
    GridPoint point;
    double radius;
    long found;
    double first;
  } cases[] = {{{0.5, 10.5}, 0.5, 1, 0.0}, {{0.5, 10.5}, 1, 2, 0.0},
               {{0.5, 10.5}, 20, 21, 0.0}, {{-1.5, 10.5}, 2, 1, 2.0},
               {{0.5, 13.5}, 3, 1, 3.0},   {{0.5, 13.5}, 2.99, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.point.x_km << "," << c.point.y_km << " r " << c.radius);
    GazetteerFixture fixture(line_of_parishes());
    ASSERT_TRUE(fixture.opened);
    std::vector<double> distances;
    ReadResult read = scan_radius_around(&fixture.reader, c.point, c.radius,
                                         [&](const Parish&, double d) {
                                           distances.push_back(d);
                                           return true;
                                         });
    EXPECT_TRUE(read.ok());
    ASSERT_EQ(static_cast<long>(distances.size()), c.found);
    if (c.found > 0) {
      EXPECT_DOUBLE_EQ(distances[0], c.first);
    }
  }
}

TEST(RadiusScan, StopsAfterTheParishWhoseAnswerIsFalse) {
  GazetteerFixture fixture(line_of_parishes());
  int seen = 0;
  EXPECT_TRUE(
      scan_radius(&fixture.reader, centre(), 100, [&](const Parish&, double) {
        return ++seen < 3;
      }).ok());
  EXPECT_EQ(seen, 3);
}

// Records enough for many batches.
constexpr long LONG_FILE_RECORDS = 60000;

// A long file: parishes spread over 700 by 700 km, with every 97th without
// a position and every 89th with an x field that is not plain digits
// ("0450", "+123", "\t 77"), which the x-band sift must never rule out.
std::string long_file() {
  std::string content;
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % 700);
  };
  const char* odd[] = {"0450", "+123", "\t 77", " 4 5"};
  for (long i = 0; i < LONG_FILE_RECORDS; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "P%07ld", i);
    int x = next();
    int y = next();
    if (i % 97 == 0) {
      content += record_line(name, "AAA", "BBB", "SU0000", "    ", "    ");
    } else if (i % 89 == 0) {
      char y_field[8];
      std::snprintf(y_field, sizeof y_field, "%4d", y);
      content += record_line(name, "AAA", "BBB", "SU0000", odd[i % 4], y_field);
    } else {
      content += record_line(name, "AAA", "BBB", "SU0000", x, y);
    }
  }
  return content;
}

struct Found {
  long record;
  double distance;
};

// What a test of every decoded record finds, in file order, up to record
// `before` (all when negative).
std::vector<Found> found_one_by_one(GazetteerReader* reader,
                                    const Parish& centre, double radius,
                                    long before = -1) {
  std::vector<Found> found;
  EXPECT_TRUE(
      scan_gazetteer(reader, [&](const Parish& parish) {
        if (before >= 0 && parish.record > before) return false;
        if (within_radius(parish, centre, radius)) {
          found.push_back({parish.record, grid_distance(centre, parish)});
        }
        return true;
      }).ok());
  return found;
}

Parish long_file_centre() { return known_at(350, 350); }

void expect_same(const std::vector<Found>& got,
                 const std::vector<Found>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].record, expected[i].record) << i;
    ASSERT_DOUBLE_EQ(got[i].distance, expected[i].distance) << i;
  }
}

// The scan, with its sift on raw x fields, hands on what a test of every
// decoded record finds, in the same order, each parish with its own name.
TEST(RadiusScan, ALongFileGivesWhatATestOfEveryRecordGives) {
  GazetteerFixture fixture(long_file());
  ASSERT_TRUE(fixture.opened);
  for (double radius : {3.0, 10.0, 160.0, 2000.0}) {
    SCOPED_TRACE(testing::Message() << "r " << radius);
    std::vector<Found> expected =
        found_one_by_one(&fixture.reader, long_file_centre(), radius);
    std::vector<Found> got;
    std::vector<std::string> names;
    ReadResult read = scan_radius(&fixture.reader, long_file_centre(), radius,
                                  [&](const Parish& parish, double d) {
                                    got.push_back({parish.record, d});
                                    names.push_back(parish.name);
                                    return true;
                                  });
    EXPECT_TRUE(read.ok());
    expect_same(got, expected);
    for (size_t i = 0; i < got.size(); ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "P%07ld", got[i].record - 1);
      ASSERT_EQ(names[i].substr(0, 8), name);
    }
  }
}

// Stopped at the first parish, within a batch, at a batch's last parish and
// at the last parish of all: the scan ends after the parish that said stop.
TEST(RadiusScan, ALongFileScanStopsWhereverTheSinkSaysStop) {
  GazetteerFixture fixture(long_file());
  std::vector<Found> all =
      found_one_by_one(&fixture.reader, long_file_centre(), 2000);
  const long batch_records = READ_BATCH_BYTES / RECORD_SIZE;
  size_t end_of_batch = 0;
  while (end_of_batch < all.size() &&
         all[end_of_batch].record <= batch_records) {
    ++end_of_batch;
  }
  for (size_t stop_after :
       {size_t{1}, all.size() / 3, end_of_batch, all.size() - 5, all.size()}) {
    SCOPED_TRACE(testing::Message() << "stop after " << stop_after);
    std::vector<Found> got;
    ReadResult read = scan_radius(&fixture.reader, long_file_centre(), 2000,
                                  [&](const Parish& parish, double d) {
                                    got.push_back({parish.record, d});
                                    return got.size() < stop_after;
                                  });
    EXPECT_TRUE(read.ok());
    expect_same(
        got, std::vector<Found>(all.begin(),
                                all.begin() + static_cast<long>(stop_after)));
  }
}

// A disk with a byte that cannot be read, early, in the middle and near the
// end: the error comes back, and what was handed on is what one pass finds
// before the batch that failed.
TEST(RadiusScan, AReadErrorEndsTheScanThere) {
  GazetteerFixture fixture(long_file());
  long records = fixture.reader.record_count();
  const long batch_records = READ_BATCH_BYTES / RECORD_SIZE;
  for (long failing :
       {long{10}, records / 3, records / 2 + 3000, records - 100}) {
    SCOPED_TRACE(testing::Message() << "failing at " << failing);
    GazetteerReaderTesting::fail_reads_of(&fixture.reader, -1);
    std::vector<Found> before =
        found_one_by_one(&fixture.reader, long_file_centre(), 160,
                         failing / batch_records * batch_records);
    GazetteerReaderTesting::fail_reads_of(&fixture.reader,
                                          failing * RECORD_SIZE);
    std::vector<Found> got;
    ReadResult read = scan_radius(&fixture.reader, long_file_centre(), 160,
                                  [&](const Parish& parish, double d) {
                                    got.push_back({parish.record, d});
                                    return true;
                                  });
    EXPECT_EQ(read.error, EIO);
    expect_same(got, before);
  }
}

}  // namespace
