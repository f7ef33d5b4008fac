#include "answers/coast_outline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CoastOutline, ReadsRingsHolesAndTheirBoxes) {
  CoastOutline outline;
  std::string error;
  // The comment line gives no ring, and the last line ends in CR LF, which must not spoil its
  // closing point.
  ASSERT_TRUE(
      parse_coast_outline("# a comment\n"
                          "L 0,0 1000,0 1000,2000 0,2000 0,0\n"
                          "H 100,100 100,200 -200,200 100,100\n"
                          "L 5000,-100 6000,-100 6000,900 5000,-100\r\n",
                          &outline, &error))
      << error;
  ASSERT_EQ(outline.rings.size(), 3u);
  EXPECT_FALSE(outline.rings[0].hole);
  EXPECT_TRUE(outline.rings[1].hole);
  EXPECT_EQ(outline.rings[0].points.size(), 5u);
  EXPECT_EQ(outline.rings[1].left, -200);
  EXPECT_EQ(outline.rings[2].bottom, -100);
  EXPECT_EQ(outline.rings[2].top, 900);
  EXPECT_EQ(outline.rings[2].right, 6000);
}

TEST(CoastOutline, RefusesWhatIsNotARingNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // "L 0,0 1,0 0,0" is closed but has three points where four are needed; the "# c" case shows
  // that comment lines are counted.
  const Case cases[] = {
      {"", "no rings"},
      {"# only a comment\n", "no rings"},
      {"X 0,0 1,0 1,1 0,0\n", "line 1: not a ring"},
      {"L0,0 1,0 1,1 0,0\n", "line 1: not a ring"},
      {"# c\nL 0,0 1,0 1,1 0,1\n", "line 2: a ring that is not closed"},
      {"L 0,0 1,0 0,0\n", "line 1: a ring that is not closed"},
      {"L 0,0 1,x 1,1 0,0\n", "line 1: a point that is not x,y"},
      {"L 0,0 1;0 1,1 0,0\n", "line 1: a point that is not x,y"},
      {"L 0,0 1.5,0 1,1 0,0\n", "line 1: a point that is not x,y"},
      {"H 0,0 1,0 1,1 0,0\n", "line 1: a hole before any land area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CoastOutline outline;
    std::string error;
    EXPECT_FALSE(parse_coast_outline(c.text, &outline, &error));
    // Only the start of the message is compared, so a case gives as much of it as matters.
    EXPECT_EQ(error.compare(0, std::string(c.error).size(), c.error), 0)
        << error;
  }
}

}  // namespace

TEST(CoastOutline, LandIsInsideARingButNotInItsLake) {
  CoastOutline outline;
  std::string error;
  ASSERT_TRUE(parse_coast_outline(
      "L 0,0 10000,0 10000,10000 0,10000 0,0\n"
      "H 4000,4000 4000,6000 6000,6000 6000,4000 4000,4000\n"
      "L 4500,4500 5500,4500 5500,5500 4500,5500 4500,4500\n",
      &outline, &error))
      << error;
  struct Case {
    double x, y;
    bool land;
  };
  const Case cases[] = {
      {1000, 1000, true},    // on the island
      {4200, 4200, false},   // in its lake
      {5000, 5000, true},    // on the island in the lake
      {-500, 5000, false},   // out at sea, west
      {10500, 5000, false},  // out at sea, east, level with the lake
      {5000, 12000, false},  // north of it all
  };
  for (const Case& c : cases) {
    EXPECT_EQ(on_land(outline, c.x, c.y), c.land) << c.x << "," << c.y;
  }
  // All of them at once, in any order, give the same.
  std::vector<CoastProbe> probes;
  for (const Case& c : cases) probes.push_back({c.x, c.y});
  std::vector<char> land = on_land(outline, probes);
  ASSERT_EQ(land.size(), probes.size());
  for (size_t i = 0; i < probes.size(); ++i) {
    EXPECT_EQ(land[i] != 0, cases[i].land) << probes[i].x << "," << probes[i].y;
  }
}

// The ray test one probe at a time, every edge of every ring whose box
// holds it: what the outline's one pass must agree with.
bool land_by_every_edge(const CoastOutline& outline, double x, double y) {
  int crossings = 0;
  for (const CoastRing& ring : outline.rings) {
    bool boxed =
        x >= ring.left && x <= ring.right && y >= ring.bottom && y <= ring.top;
    for (size_t k = 0; boxed && k + 1 < ring.points.size(); ++k) {
      const CoastPoint& a = ring.points[k];
      const CoastPoint& b = ring.points[k + 1];
      double ya = static_cast<double>(a.y), yb = static_cast<double>(b.y);
      if ((ya > y) == (yb > y)) continue;
      double xa = static_cast<double>(a.x), xb = static_cast<double>(b.x);
      crossings += x < xa + (xb - xa) * (y - ya) / (yb - ya) ? 1 : 0;
    }
  }
  return crossings % 2 == 1;
}

// Probes taken together are those taken one at a time, on a coast of many
// corners and on probes level with its corners and on its edges, where the
// ray test's half-open rule decides.
TEST(CoastOutline, ProbesTakenTogetherAreThoseTakenOneAtATime) {
  CoastOutline outline;
  std::string error;
  ASSERT_TRUE(parse_coast_outline(
      "L 0,0 3000,1000 6000,0 9000,2000 10000,6000 7000,9000 5000,7000 "
      "2000,10000 0,6000 1000,3000 0,0\n"
      "H 3000,3000 3000,5000 5000,5000 5000,3000 3000,3000\n"
      "L 3500,3500 4500,3500 4500,4500 3500,4500 3500,3500\n"
      "L 12000,0 14000,0 14000,2000 12000,2000 12000,0\n",
      &outline, &error))
      << error;
  std::vector<CoastProbe> probes;
  for (int y = -500; y <= 10500; y += 250) {
    for (int x = -500; x <= 14500; x += 250)
      probes.push_back({x + 0.5, y * 1.0});
  }
  std::vector<char> together = on_land(outline, probes);
  ASSERT_EQ(together.size(), probes.size());
  size_t on = 0;
  for (size_t i = 0; i < probes.size(); ++i) {
    bool one = land_by_every_edge(outline, probes[i].x, probes[i].y);
    EXPECT_EQ(on_land(outline, probes[i].x, probes[i].y), one);
    EXPECT_EQ(together[i] != 0, one) << probes[i].x << "," << probes[i].y;
    on += one ? 1 : 0;
  }
  EXPECT_GT(on, probes.size() / 4);
  EXPECT_LT(on, probes.size());
  EXPECT_TRUE(on_land(outline, std::vector<CoastProbe>{}).empty());
}
