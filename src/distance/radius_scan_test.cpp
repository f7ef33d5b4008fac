#include "distance/radius_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

Parish centre() {
  Parish p = {};
  p.grid_x = 0;
  p.grid_y = 10;
  p.grid_known = true;
  return p;
}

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

}  // namespace
