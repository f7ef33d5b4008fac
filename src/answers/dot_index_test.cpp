#include "answers/dot_index.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

struct Centre {
  double x, y;
};

DotIndex index_of(const std::vector<Centre>& centres, double radius,
                  double cell) {
  return DotIndex(
      [&](const std::function<void(double, double)>& take) {
        for (const Centre& c : centres) take(c.x, c.y);
      },
      radius, cell);
}

bool any_overlaps(const std::vector<Centre>& centres, double radius,
                  const MapBox& box) {
  for (const Centre& c : centres) {
    MapBox dot{c.x - radius, c.y - radius, c.x + radius, c.y + radius};
    if (dot.overlaps(box)) return true;
  }
  return false;
}

// Against a test of every dot, for boxes all over the dots and round them:
// dots on half kilometres as a map's are (kept as whole steps from their
// corner), the same over more kilometres than the steps reach, dots
// anywhere, dots crowded into one cell, and a few dots far apart (whose
// cells are made larger).
TEST(DotIndex, FindsWhatATestOfEveryDotFinds) {
  struct Case {
    const char* name;
    double spread;   // the dots lie in a square of this side
    bool on_halves;  // at whole numbers plus a half
    int dots;
    double radius, cell;
  };
  const Case cases[] = {
      {"map", 300, true, 3000, 0.4, 5},
      {"map too wide for steps", 2e5, true, 300, 900, 3000},
      {"anywhere", 50, false, 2000, 0.3, 2},
      {"one cell", 1, false, 500, 0.01, 10},
      {"far apart", 1e6, false, 40, 2, 0.5},
      {"wide dots", 20, true, 300, 3, 1},
  };
  std::mt19937 random(17);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::uniform_real_distribution<double> where(-c.spread / 2, c.spread / 2);
    std::vector<Centre> centres;
    for (int i = 0; i < c.dots; ++i) {
      double x = where(random), y = where(random);
      if (c.on_halves) {
        x = std::floor(x) + 0.5;
        y = std::floor(y) + 0.5;
      }
      centres.push_back({x, y});
    }
    DotIndex index = index_of(centres, c.radius, c.cell);
    std::uniform_real_distribution<double> size(0,
                                                c.spread / 20 + 4 * c.radius);
    int met = 0;
    for (int k = 0; k < 4000; ++k) {
      double left = where(random) * 1.2, top = where(random) * 1.2;
      MapBox box{left, top, left + size(random), top + size(random)};
      bool expected = any_overlaps(centres, c.radius, box);
      ASSERT_EQ(index.overlaps(box), expected)
          << box.left << " " << box.top << " " << box.right << " "
          << box.bottom;
      met += expected;
    }
    EXPECT_GT(met, 0);
    EXPECT_LT(met, 4000);
  }
}

TEST(DotIndex, BoxesThatOnlyTouchADotDoNotOverlapIt) {
  std::vector<Centre> centres = {{10.5, -20.5}};
  DotIndex index = index_of(centres, 0.5, 3);
  EXPECT_TRUE(index.overlaps({10.9, -20.1, 12, -19}));
  EXPECT_FALSE(index.overlaps({11, -21, 12, -20}));      // right edge to edge
  EXPECT_FALSE(index.overlaps({9, -20, 10.5, -19}));     // below the dot
  EXPECT_FALSE(index.overlaps({-100, -100, -50, -50}));  // far outside
  EXPECT_TRUE(index.overlaps({-100, -100, 100, 100}));   // round it all
}

TEST(DotIndex, WithoutDotsNothingOverlaps) {
  EXPECT_FALSE(DotIndex().overlaps({0, 0, 1, 1}));
  EXPECT_FALSE(index_of({}, 1, 1).overlaps({-1e9, -1e9, 1e9, 1e9}));
}

}  // namespace
