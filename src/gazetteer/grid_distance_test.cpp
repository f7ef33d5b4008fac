/*
 * Checks grid_distance and within_radius against distances that can be worked out by hand. The
 * parishes come from one helper that sets only their position, and the cases sit on both sides of
 * the radius.
 */
#include "gazetteer/grid_distance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The empty braces clear grid_known with the other fields, so it must be set here, or
// within_radius would refuse these parishes.
Parish at(int32_t x, int32_t y) {
  Parish p = {};
  p.grid_x = x;
  p.grid_y = y;
  p.grid_known = true;
  return p;
}

TEST(GridDistance, StraightLineInKilometresEitherWayRound) {
  // Differences of 3 and 4 km give 5; 4 and 4 give the root of 32, about 5.66. The corners at -999
  // and 9999 lie 10,998 km apart on each axis.
  struct Case {
    Parish a, b;
    double km;
  } cases[] = {
      {at(100, 200), at(103, 204), 5.0},
      {at(100, 200), at(104, 204), std::sqrt(32.0)},
      {at(-3, 0), at(4, 0), 7.0},
      {at(0, -999), at(0, 9999), 10998.0},
      {at(-999, -999), at(9999, 9999), std::sqrt(2.0) * 10998.0},
      {at(7, 7), at(7, 7), 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.km);
    EXPECT_DOUBLE_EQ(grid_distance(c.a, c.b), c.km);
    EXPECT_DOUBLE_EQ(grid_distance(c.b, c.a), c.km);
    EXPECT_EQ(grid_distance(c.a, c.a), 0.0);
  }
}

TEST(WithinRadius, InclusiveAtTheSquareAndAtTheCircle) {
  const Parish centre = at(100, 200);
  struct Case {
    Parish candidate;
    double radius;
    bool within;
  } cases[] = {
      {at(103, 204), 5, true},   // exactly at the radius
      {at(104, 204), 5, false},  // inside the square, outside the circle
      {at(106, 200), 5, false},  // outside the square
      {at(105, 200), 5, true},   // difference equal to the radius
      {at(100, 195), 5, true},
      {at(100, 194), 5, false},
      {at(100, 200), 0.001, true},  // the centre itself
      {at(101, 200), 0.999, false},
      {at(97, 196), 5, true},  // negative differences
      {at(96, 196), 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.candidate.grid_x << ","
                                    << c.candidate.grid_y << " r " << c.radius);
    EXPECT_EQ(within_radius(c.candidate, centre, c.radius), c.within);
  }
}

TEST(WithinRadius, UnknownPositionIsNeverWithin) {
  // The helper marks the position as known, so the flag is cleared afterwards. The unknown parish
  // is tried on either side because within_radius tests both flags.
  Parish unknown = at(0, 0);
  unknown.grid_known = false;
  // Its coordinates would place it at the centre.
  EXPECT_FALSE(within_radius(unknown, at(0, 0), 100));
  EXPECT_FALSE(within_radius(at(0, 0), unknown, 100));
}

}  // namespace
