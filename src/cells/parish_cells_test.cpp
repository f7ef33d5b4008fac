/*
 * Checks the cells in three ways: small layouts whose borders and areas can be worked out by hand,
 * an independent nearest-site search over the sample, and comparisons between the kinds of build.
 * The small layouts go through a helper that builds with or without a coast, and others look up a
 * cell by square and a border by its pair of cells. Window and map builds are held to the
 * whole-file build, matched by square because indices differ between builds. Sites are the centres
 * of kilometre squares, so a parish at square 5 stands at 5500 m.
 */
#include "cells/parish_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

#include "cells/cell_test_fixtures.h"

namespace {

constexpr double R = CELL_DISC_RADIUS_M;

// Reports a failed build with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The cells are then empty, and the caller's own checks on their number fail too.
ParishCells build(const std::vector<Parish>& parishes,
                  std::shared_ptr<const CoastOutline> coast = nullptr,
                  double radius = R) {
  ParishCells cells;
  CellOptions options;
  options.coast = std::move(coast);
  options.disc_radius_m = radius;
  CellsResult r = build_parish_cells(parishes, options, &cells);
  EXPECT_TRUE(r.ok()) << r.message;
  return cells;
}

// Finds a cell by its square, since cells are ordered by square and not by the order in which
// parishes were given. Callers index with the result directly, so the square must be one that was
// built.
size_t square(const ParishCells& cells, int32_t x, int32_t y) {
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    if (cells.cells[i].square_x == x && cells.cells[i].square_y == y) return i;
  }
  return SIZE_MAX;
}

// Zero stands for not being neighbours. That is unambiguous because a listed border is longer than
// zero.
double border(const ParishCells& cells, size_t a, size_t b) {
  for (const CellNeighbour& n : cells.cells[a].neighbours) {
    if (n.cell == b) return n.border_m;
  }
  return 0;
}

// The area of the regular polygon of the disc: the circle's, a little less.
double disc_area(double radius) { return std::numbers::pi * radius * radius; }

TEST(ParishCells, ParishesOfOneSquareShareACellInFileOrder) {
  std::vector<Parish> parishes = {cell_parish("C", "KEN", 500, 200, 3),
                                  cell_parish("A", "SRY", 500, 200, 1),
                                  cell_parish("B", "KEN", 500, 200, 2),
                                  cell_parish("D", "KEN", 510, 200, 4)};
  // Carries a square but is marked as not placed, so it must get no cell at (0, 0) and its record
  // must not be found.
  Parish unknown = cell_parish("E", "KEN", 0, 0, 5);
  unknown.grid_known = false;
  parishes.push_back(unknown);
  ParishCells cells = build(parishes);
  ASSERT_EQ(cells.cells.size(), 2u);
  const ParishCell& shared = cells.cells[square(cells, 500, 200)];
  ASSERT_EQ(shared.parishes.size(), 3u);
  // The records were handed over as 3, 1, 2 and come out as 1, 2, 3: file order is that of the
  // record numbers, not of the vector. The county therefore comes from record 1, SRY, although two
  // of the three are in KEN.
  EXPECT_EQ(shared.parishes[0].record, 1);
  EXPECT_EQ(shared.parishes[1].record, 2);
  EXPECT_EQ(shared.parishes[2].record, 3);
  EXPECT_EQ(shared.county, "SRY");  // its first parish's
  EXPECT_EQ(shared.site_x(), 500500);
  EXPECT_EQ(shared.site_y(), 200500);
  EXPECT_EQ(cell_of_record(cells, 4), square(cells, 510, 200));
  EXPECT_EQ(cell_of_record(cells, 5), SIZE_MAX);
}

TEST(ParishCells, NoParishesPlacedGiveNoCells) {
  ParishCells cells = build({});
  EXPECT_TRUE(cells.cells.empty());
}

TEST(ParishCells, WithoutACoastALoneParishHasItsDisc) {
  ParishCells cells = build({cell_parish("A", "KEN", 100, 100, 1)});
  ASSERT_EQ(cells.cells.size(), 1u);
  const ParishCell& cell = cells.cells[0];
  EXPECT_EQ(cell.land, CellLand::disc);
  EXPECT_NEAR(cell.area_m2, disc_area(R), disc_area(R) * 0.001);
  // The disc is a polygon with its corners on the circle, so its area falls short of the circle's,
  // but by less than a thousandth.
  EXPECT_LT(cell.area_m2, disc_area(R));
  EXPECT_NEAR(shape_area(cell.shape), cell.area_m2, 1);
  EXPECT_TRUE(cell.neighbours.empty());
}

// Two parishes `km` apart on the same row share the chord of their discs
// on the line halfway, and none from two radii apart.
TEST(ParishCells, TwoParishesShareTheChordOfTheirDiscs) {
  const int distances[] = {1, 5, 10, 20, 29, 30, 40};
  for (int km : distances) {
    SCOPED_TRACE(km);
    ParishCells cells = build({cell_parish("A", "KEN", 100, 100, 1),
                               cell_parish("B", "KEN", 100 + km, 100, 2)});
    ASSERT_EQ(cells.cells.size(), 2u);
    double half = km * 500.0;
    // Half the distance and half the chord form a right triangle with the radius. At 10 km, half
    // is 5000 and the chord 2 * sqrt(15000^2 - 5000^2), about 28284 m; at 29 km it is about 7681
    // m; at 30 km half equals the radius, the discs only touch and there is no border.
    double chord = half < R ? 2 * std::sqrt(R * R - half * half) : 0;
    // The 100 m of slack is for the disc's straight sides, which end the chord a little inside the
    // true circle.
    EXPECT_NEAR(border(cells, 0, 1), chord, 100);
    EXPECT_EQ(border(cells, 0, 1), border(cells, 1, 0));
    if (chord == 0) {
      EXPECT_TRUE(cells.cells[0].neighbours.empty());
    } else {
      ASSERT_EQ(cells.cells[0].neighbours.size(), 1u);
    }
  }
}

TEST(ParishCells, CornersOfASquareAreNeighboursAlongItsSidesOnly) {
  // Four sites on one circle: the diagonals meet in a single point.
  ParishCells cells = build(
      {cell_parish("A", "KEN", 0, 0, 1), cell_parish("B", "KEN", 2, 0, 2),
       cell_parish("C", "KEN", 0, 2, 3), cell_parish("D", "KEN", 2, 2, 4)});
  size_t a = square(cells, 0, 0), b = square(cells, 2, 0),
         c = square(cells, 0, 2), d = square(cells, 2, 2);
  EXPECT_GT(border(cells, a, b), 0);
  EXPECT_GT(border(cells, a, c), 0);
  EXPECT_GT(border(cells, b, d), 0);
  EXPECT_GT(border(cells, c, d), 0);
  EXPECT_EQ(border(cells, a, d), 0);
  EXPECT_EQ(border(cells, b, c), 0);
  // The cell diagonally across, which meets this one in a point only, must be missing from the
  // list and not be there with a length of zero.
  EXPECT_EQ(cells.cells[a].neighbours.size(), 2u);
}

TEST(ParishCells, ParishesOnALineNeighbourTheNextOnly) {
  // Cells are ordered by square_x, so indices 0 to 3 are A to D. The lines halfway between the
  // sites are parallel, so A's cell and C's cannot meet, with all of B's between them.
  ParishCells cells = build(
      {cell_parish("A", "KEN", 0, 0, 1), cell_parish("B", "KEN", 3, 3, 2),
       cell_parish("C", "KEN", 6, 6, 3), cell_parish("D", "KEN", 9, 9, 4)});
  ASSERT_EQ(cells.cells.size(), 4u);
  EXPECT_GT(border(cells, 0, 1), 0);
  EXPECT_GT(border(cells, 1, 2), 0);
  EXPECT_GT(border(cells, 2, 3), 0);
  EXPECT_EQ(border(cells, 0, 2), 0);
  EXPECT_EQ(border(cells, 1, 3), 0);
  // Nearest first: B lists A and C, at the same distance, by index.
  ASSERT_EQ(cells.cells[1].neighbours.size(), 2u);
  EXPECT_EQ(cells.cells[1].neighbours[0].cell, 0u);
}

TEST(ParishCells, NeighboursComeNearestFirst) {
  // Seen from A, C is 2 km away, D 3 km and B 4 km, which is neither the order given nor the order
  // of the squares.
  ParishCells cells = build(
      {cell_parish("A", "KEN", 10, 10, 1), cell_parish("B", "KEN", 14, 10, 2),
       cell_parish("C", "KEN", 10, 12, 3), cell_parish("D", "KEN", 7, 10, 4)});
  size_t a = square(cells, 10, 10);
  std::vector<size_t> order;
  for (const CellNeighbour& n : cells.cells[a].neighbours)
    order.push_back(n.cell);
  EXPECT_EQ(order,
            (std::vector<size_t>{square(cells, 10, 12), square(cells, 7, 10),
                                 square(cells, 14, 10)}));
}

// Two square islands 10 km wide with 2 km of sea between them.
const char* const TWO_ISLANDS =
    "L 0,0 10000,0 10000,10000 0,10000 0,0\n"
    "L 12000,0 22000,0 22000,10000 12000,10000 12000,0\n";

TEST(ParishCells, AParishOnAnIslandGetsTheLandOfItsIslandOnly) {
  auto coast = std::make_shared<CoastOutline>(coast_of(TWO_ISLANDS));
  ParishCells alone = build({cell_parish("A", "IOW", 5, 5, 1)}, coast);
  ASSERT_EQ(alone.cells.size(), 1u);
  EXPECT_EQ(alone.cells[0].land, CellLand::island);
  // The whole of its island lies within the disc; none of the other.
  EXPECT_NEAR(alone.cells[0].area_m2, 1e8, 1);
  // On the eastern island and within 15 km of the site, so only the rule of one island per cell
  // keeps this point out.
  EXPECT_EQ(cell_at(alone, 15000, 5000), SIZE_MAX);
  EXPECT_EQ(cell_at(alone, 11000, 5000), SIZE_MAX);  // the sea
  EXPECT_EQ(cell_at(alone, 9000, 9000), 0u);

  ParishCells both = build(
      {cell_parish("A", "IOW", 5, 5, 1), cell_parish("B", "IOW", 17, 5, 2)},
      coast);
  ASSERT_EQ(both.cells.size(), 2u);
  // The line halfway between the sites is x = 11.5 km, in the strait, so it takes nothing from
  // either island.
  EXPECT_NEAR(both.cells[0].area_m2, 1e8, 1);
  EXPECT_NEAR(both.cells[1].area_m2, 1e8, 1);
  EXPECT_TRUE(both.cells[0].neighbours.empty());  // the sea between
}

TEST(ParishCells, ParishesOnOneIslandShareABorderAcrossItsLand) {
  auto coast = std::make_shared<CoastOutline>(coast_of(TWO_ISLANDS));
  ParishCells cells = build(
      {cell_parish("A", "IOW", 2, 5, 1), cell_parish("B", "IOW", 6, 5, 2)},
      coast);
  // The line halfway, x = 4.5 km, crosses the island from south to north.
  EXPECT_NEAR(border(cells, 0, 1), 10000, 1e-6);
  // West of the line there are 4.5 km by 10 km, east of it 5.5 km by 10 km.
  EXPECT_NEAR(cells.cells[0].area_m2, 4.5e7, 1);
  EXPECT_NEAR(cells.cells[1].area_m2, 5.5e7, 1);
}

TEST(ParishCells, AParishInTheSeaIsCutToTheNearestLand) {
  auto coast = std::make_shared<CoastOutline>(coast_of(TWO_ISLANDS));
  // 2.5 km off the eastern island, with a parish on the western one.
  ParishCells cells = build(
      {cell_parish("A", "IOW", 5, 5, 1), cell_parish("S", "IOW", 24, 5, 2)},
      coast);
  size_t s = square(cells, 24, 5);
  EXPECT_EQ(cells.cells[s].land, CellLand::nearest);
  // The eastern island east of the line halfway, x = 15 km; the rest of
  // that island is nearer to A, which has the western island only.
  EXPECT_NEAR(cells.cells[s].area_m2, 7e7, 1);
  EXPECT_EQ(cell_at(cells, 24500, 5500), SIZE_MAX);  // not its sea
  EXPECT_EQ(cell_at(cells, 16000, 5000), s);
  // This point is on the eastern island but nearer to A, which is held to the western one. It goes
  // to nobody: S does not get land that is nearer to another site.
  EXPECT_EQ(cell_at(cells, 13000, 5000), SIZE_MAX);

  // Beside the western island, with the land parish on it.
  cells = build(
      {cell_parish("A", "IOW", 5, 5, 1), cell_parish("S", "IOW", -2, 5, 2)},
      coast);
  s = square(cells, -2, 5);
  size_t a = square(cells, 5, 5);
  // The line halfway is x = 2 km: S gets the island west of it.
  EXPECT_NEAR(cells.cells[s].area_m2, 2e7, 1);
  // A cell cut to the nearest land still shares a border with the land parish when both are cut to
  // the same island, here over its full 10 km.
  EXPECT_NEAR(border(cells, a, s), 10000, 1e-6);
}

TEST(ParishCells, AParishInTheSeaOutOfReachOfLandKeepsItsDisc) {
  auto coast = std::make_shared<CoastOutline>(coast_of(TWO_ISLANDS));
  ParishCells cells = build({cell_parish("S", "IOW", 60, 5, 1)}, coast);
  ASSERT_EQ(cells.cells.size(), 1u);
  // The nearest land is 38.5 km from the site, so cutting the disc to it leaves nothing and the
  // cell falls back to its disc. Its land value stays nearest, not disc, which is kept for builds
  // without a coast.
  EXPECT_EQ(cells.cells[0].land, CellLand::nearest);
  EXPECT_NEAR(cells.cells[0].area_m2, disc_area(R), disc_area(R) * 0.001);
  EXPECT_EQ(cell_at(cells, 60500, 5500), 0u);
}

TEST(ParishCells, AHoleInTheLandIsLeftOut) {
  auto coast = std::make_shared<CoastOutline>(
      coast_of("L 0,0 10000,0 10000,10000 0,10000 0,0\n"
               "H 4000,4000 4000,6000 6000,6000 6000,4000 4000,4000\n"));
  ParishCells cells = build({cell_parish("A", "CUL", 1, 1, 1)}, coast);
  ASSERT_EQ(cells.cells.size(), 1u);
  // The farthest corner of the island is about 12 km from the site, within the disc, so the cell
  // is the whole island of 1e8 square metres less the 2 km by 2 km hole.
  EXPECT_NEAR(cells.cells[0].area_m2, 1e8 - 4e6, 1);
  EXPECT_EQ(cell_at(cells, 5000, 5000), SIZE_MAX);
  EXPECT_EQ(cell_at(cells, 3000, 5000), 0u);
  ASSERT_EQ(cells.cells[0].shape.polygons.size(), 1u);
  EXPECT_EQ(cells.cells[0].shape.polygons[0].holes.size(), 1u);
}

// Five squares on the Lizard, where the coast cut to the middle cell's box
// leaves a ring that touches itself.
TEST(ParishCells, ACoastCutThatTouchesItselfStillCutsTheCell) {
  ParishCells cells = build(
      {cell_parish("W", "CON", 176, 26, 1), cell_parish("S", "CON", 177, 25, 2),
       cell_parish("M", "CON", 177, 26, 3), cell_parish("N", "CON", 177, 27, 4),
       cell_parish("E", "CON", 178, 26, 5)},
      sample_coast());
  ASSERT_EQ(cells.cells.size(), 5u);
  const ParishCell& middle = cells.cells[square(cells, 177, 26)];
  EXPECT_GT(middle.area_m2, 0);
  EXPECT_LE(middle.area_m2, 1e6 * 1.0001);  // within its own square
  EXPECT_NEAR(shape_area(middle.shape), middle.area_m2, 1);
}

TEST(ParishCells, ALargerDiscReachesFurther) {
  // At 40 km apart the default discs do not meet. With 25 km discs half the distance is 20 km and
  // the shared chord 2 * 15 = 30 km.
  ParishCells cells = build(
      {cell_parish("A", "KEN", 0, 0, 1), cell_parish("B", "KEN", 40, 0, 2)},
      nullptr, 25000);
  EXPECT_NEAR(border(cells, 0, 1), 2 * std::sqrt(25000.0 * 25000 - 2e4 * 2e4),
              100);
  // The reach must follow the option: cell_at passes over a cell when the point is farther from
  // the site than this, so the default would lose the outer 10 km.
  EXPECT_EQ(cells.cells[0].reach_m, 25000);
}

// For each grid point of a lattice over the sample, independently: the
// nearest parish's square, and the land area holding the point.
struct Probe {
  double x, y;
};

// A nearest-site search that shares no code with the cell builder. Sites are put in square buckets
// and only the point's bucket and the eight round it are searched. It keeps a reference to the
// cells, so they must outlive it and stay unchanged.
class SiteIndex {
 public:
  explicit SiteIndex(const ParishCells& cells) : cells_(cells) {
    for (size_t i = 0; i < cells.cells.size(); ++i) {
      buckets_[key(cells.cells[i].site_x(), cells.cells[i].site_y())].push_back(
          i);
    }
  }
  // The nearest two sites' distances, and the nearest's cell.
  void nearest(double x, double y, size_t* best, double* d1, double* d2) const {
    *best = SIZE_MAX;
    *d1 = *d2 = 1e18;
    // Rounds down, not towards zero as a plain cast would, so that the buckets on either side of
    // zero stay separate: x = -1 belongs to bucket -1 and x = 1 to bucket 0.
    auto bx = static_cast<long>(std::floor(x / BUCKET));
    auto by = static_cast<long>(std::floor(y / BUCKET));
    for (long i = bx - 1; i <= bx + 1; ++i) {
      for (long j = by - 1; j <= by + 1; ++j) {
        auto found = buckets_.find(pack(i, j));
        if (found == buckets_.end()) continue;
        for (size_t c : found->second) {
          double d = std::hypot(cells_.cells[c].site_x() - x,
                                cells_.cells[c].site_y() - y);
          // The old nearest becomes the second before it is replaced. Where the search finds fewer
          // than two sites the distances stay at 1e18, which the caller reads as out of reach or
          // as far from a border.
          if (d < *d1) {
            *d2 = *d1;
            *d1 = d;
            *best = c;
          } else if (d < *d2) {
            *d2 = d;
          }
        }
      }
    }
  }
  // Every cell whose shape holds the point.
  std::vector<size_t> holders(double x, double y) const {
    // Unlike cell_at, which stops at the first cell found, this collects all of them, so that
    // overlapping cells show.
    std::vector<size_t> out;
    auto bx = static_cast<long>(std::floor(x / BUCKET));
    auto by = static_cast<long>(std::floor(y / BUCKET));
    for (long i = bx - 1; i <= bx + 1; ++i) {
      for (long j = by - 1; j <= by + 1; ++j) {
        auto found = buckets_.find(pack(i, j));
        if (found == buckets_.end()) continue;
        for (size_t c : found->second) {
          if (inside_cell_shape(cells_.cells[c].shape, x, y)) out.push_back(c);
        }
      }
    }
    return out;
  }

 private:
  // Wider than the disc, so the nine buckets hold every site within 16 km of the point. A site
  // that is missed is at least that far away and can neither be within reach nor own a cell that
  // holds the point.
  static constexpr double BUCKET = R + 1000;
  static uint64_t pack(long i, long j) {
    // Going through 32 bits keeps a negative j from spreading its sign over the half that holds i.
    // Without that, every bucket with j = -1 would get the same key.
    return (static_cast<uint64_t>(static_cast<uint32_t>(i)) << 32) |
           static_cast<uint32_t>(j);
  }
  static uint64_t key(double x, double y) {
    return pack(static_cast<long>(std::floor(x / BUCKET)),
                static_cast<long>(std::floor(y / BUCKET)));
  }
  const ParishCells& cells_;
  std::unordered_map<uint64_t, std::vector<size_t>> buckets_;
};

// The land area of `coast` (the index of its outer ring) holding the point;
// SIZE_MAX in the sea.
size_t land_area_at(const CoastOutline& coast, double x, double y) {
  // Looks for an outer ring whose box and outline hold the point, then for a hole that takes it
  // out again.
  for (size_t i = 0; i < coast.rings.size(); ++i) {
    const CoastRing& ring = coast.rings[i];
    if (ring.hole || x < ring.left || x > ring.right || y < ring.bottom ||
        y > ring.top) {
      continue;
    }
    auto inside = [&](const CoastRing& r) {
      CellRing c;
      for (const CoastPoint& p : r.points) {
        c.points.push_back(
            {static_cast<double>(p.x), static_cast<double>(p.y)});
      }
      return inside_cell_ring(c, x, y);
    };
    if (!inside(ring)) continue;
    bool in_hole = false;
    // An outer ring's holes follow it directly in the list, so the run of holes ends at the next
    // outer ring.
    for (size_t h = i + 1; h < coast.rings.size() && coast.rings[h].hole; ++h) {
      in_hole = in_hole || inside(coast.rings[h]);
    }
    // A point in a hole does not end the search, since a later outer ring may be an island within
    // that hole.
    if (!in_hole) return i;
  }
  return SIZE_MAX;
}

TEST(ParishCells, OnTheSampleEachPointOfLandBelongsToItsNearestParishAlone) {
  const ParishCells& cells = sample_cells();
  const CoastOutline& coast = *sample_coast();
  ASSERT_GT(cells.cells.size(), 5000u);
  SiteIndex index(cells);
  double west = 1e18, south = 1e18, east = -1e18, north = -1e18;
  for (const ParishCell& c : cells.cells) {
    west = std::min(west, c.site_x());
    east = std::max(east, c.site_x());
    south = std::min(south, c.site_y());
    north = std::max(north, c.site_y());
  }
  size_t held = 0, sea = 0, out_of_reach = 0;
  // The lattice starts 20 km outside the outermost sites, beyond the 15 km disc, so that points
  // out of reach are tried too. The odd offsets put every point 870 m east and 110 m north of a
  // kilometre line, while the lines halfway between sites on one row or column lie at multiples of
  // 500 m.
  for (double x = west - 20000 + 370; x < east + 20000; x += 5000) {
    for (double y = south - 20000 + 610; y < north + 20000; y += 5000) {
      size_t nearest;
      double d1, d2;
      index.nearest(x, y, &nearest, &d1, &d2);
      std::vector<size_t> holders = index.holders(x, y);
      // Cells do not overlap.
      ASSERT_LE(holders.size(), 1u) << x << " " << y;
      // Within its disc, on land.
      if (d1 > R) {
        ASSERT_TRUE(holders.empty()) << x << " " << y;
        ++out_of_reach;
        continue;
      }
      // Skips points from 14925 m outwards, where the polygon and the true circle may differ, and
      // points less than a metre nearer to one site than to the next, where rounding could decide
      // the cell.
      if (d1 > R * 0.995 || d2 - d1 < 1) continue;  // the disc's rim, a border
      const ParishCell& cell = cells.cells[nearest];
      if (cell.land == CellLand::nearest) {
        // Such a cell was cut to land chosen for a site in the sea, so this test does not work out
        // whether it should hold the point. If any cell does, it must be the nearest site's.
        if (!holders.empty()) {
          ASSERT_EQ(holders[0], nearest);
        }
        continue;
      }
      size_t land = land_area_at(coast, x, y);
      size_t own = land_area_at(coast, cell.site_x(), cell.site_y());
      if (land == SIZE_MAX) ++sea;
      // A cell holds land of its own site's land area only. A point on another land area counts as
      // unheld even when this site is the nearest, and the second nearest does not get it instead.
      if (land != SIZE_MAX && land == own) {
        // Together with the sea the cells cover the land within reach.
        ASSERT_EQ(holders, std::vector<size_t>{nearest}) << x << " " << y;
        EXPECT_EQ(cell_at(cells, x, y), nearest);
        ++held;
      } else {
        ASSERT_TRUE(holders.empty()) << x << " " << y;
        EXPECT_EQ(cell_at(cells, x, y), SIZE_MAX);
      }
    }
  }
  // Without these floors the test would pass if nearly every point were skipped or the loop hardly
  // ran.
  EXPECT_GT(held, 5000u);
  EXPECT_GT(sea, 1000u);
  EXPECT_GT(out_of_reach, 1000u);
}

TEST(ParishCells, OnTheSampleEveryCellLiesWithinItsDisc) {
  const ParishCells& cells = sample_cells();
  for (const ParishCell& cell : cells.cells) {
    EXPECT_GT(cell.area_m2, 0);
    // Allows 1 square metre plus a billionth of the area. A full disc of about 7e8 square metres
    // adds 0.7.
    EXPECT_NEAR(shape_area(cell.shape), cell.area_m2, 1 + cell.area_m2 * 1e-9);
    for (const CellPolygon& p : cell.shape.polygons) {
      for (const CellPoint& q : p.outer.points) {
        ASSERT_LE(std::hypot(q.x - cell.site_x(), q.y - cell.site_y()),
                  R + 1e-6);
      }
    }
  }
}

TEST(ParishCells, OnTheSampleANeighbourListsItBackWithTheSameBorder) {
  const ParishCells& cells = sample_cells();
  size_t pairs = 0;
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    for (const CellNeighbour& n : cells.cells[i].neighbours) {
      ASSERT_NE(n.cell, i);
      EXPECT_GT(n.border_m, 0);
      EXPECT_LE(n.border_m, 2 * R);
      // Exact equality on purpose: both cells must carry the same measured length, not two
      // measurements that are close. The border may be no longer than a disc is wide, 30 km.
      EXPECT_EQ(border(cells, n.cell, i), n.border_m) << i << " " << n.cell;
      ++pairs;
    }
  }
  // Each border is counted from both sides, so this asks for more than four neighbours a cell on
  // average.
  EXPECT_GT(pairs, cells.cells.size() * 4);
}

TEST(ParishCells, OnTheSampleEveryRecordPlacedIsInOneCell) {
  const ParishCells& cells = sample_cells();
  size_t listed = 0;
  for (const ParishCell& cell : cells.cells) listed += cell.parishes.size();
  size_t placed = 0;
  for (const Parish& p : sample_parishes()) placed += p.grid_known ? 1 : 0;
  EXPECT_EQ(listed, placed);
  // Takes every 97th cell, because cell_of_record searches from the start each time. The last
  // parish of the cell is used, so that a lookup that saw only first parishes would fail.
  for (size_t i = 0; i < cells.cells.size(); i += 97) {
    EXPECT_EQ(cell_of_record(cells, cells.cells[i].parishes.back().record), i);
  }
}

// A window's cells against the whole file's: same parishes, same shape,
// same neighbours with the same borders; and a map's, shapes alone.
TEST(ParishCells, AWindowsAndAMapsCellsAreThoseOfTheWholeFile) {
  const ParishCells& whole = sample_cells();
  std::map<std::pair<int32_t, int32_t>, size_t> by_square;
  for (size_t i = 0; i < whole.cells.size(); ++i) {
    by_square[{whole.cells[i].square_x, whole.cells[i].square_y}] = i;
  }
  struct Case {
    const char* where;
    MapBox window;  // km east, km north negated
  };
  const Case cases[] = {
      {"a town, 10 miles round", {514, -196, 546, -164}},
      {"an island and its strait", {430, -100, 470, -70}},
      {"a coast with islands", {120, -920, 220, -820}},
      {"the sea", {-300, -100, -250, -50}},
      {"a wide window", {300, -500, 500, -300}},
  };
  CellOptions options;
  options.coast = sample_coast();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ParishCells window;
    CellsResult r =
        build_window_cells(sample_parishes(), c.window, options, &window);
    ASSERT_TRUE(r.ok()) << r.message;
    size_t inside = 0;
    for (const ParishCell& cell : window.cells) {
      auto found = by_square.find({cell.square_x, cell.square_y});
      ASSERT_NE(found, by_square.end());
      const ParishCell& same = whole.cells[found->second];
      ASSERT_EQ(cell.parishes.size(), same.parishes.size());
      EXPECT_EQ(cell.parishes.front().record, same.parishes.front().record);
      EXPECT_NEAR(cell.area_m2, same.area_m2, 1e-3);
      EXPECT_EQ(cell.land, same.land);
      // A cell outside the window is there only as a neighbour of one inside. Its shape is right,
      // but its list may lack cells that were not built, so it cannot be compared with the whole
      // file's.
      if (!cell.in_window) continue;
      ++inside;
      ASSERT_EQ(cell.neighbours.size(), same.neighbours.size());
      for (size_t k = 0; k < cell.neighbours.size(); ++k) {
        // Neighbour indices refer to the build they came from, so the two lists are compared by
        // square.
        const ParishCell& n = window.cells[cell.neighbours[k].cell];
        const ParishCell& m = whole.cells[same.neighbours[k].cell];
        EXPECT_EQ(n.square_x, m.square_x);
        EXPECT_EQ(n.square_y, m.square_y);
        EXPECT_NEAR(cell.neighbours[k].border_m, same.neighbours[k].border_m,
                    1e-6);
      }
    }
    // Every whole-file cell with a corner inside the window is there.
    size_t expected = 0;
    // From km with north negated to metres on the grid. The first case has top -196 and bottom
    // -164, which become north 196000 and south 164000.
    double w = c.window.left * 1000, e = c.window.right * 1000;
    double s = -c.window.bottom * 1000, n = -c.window.top * 1000;
    for (const ParishCell& cell : whole.cells) {
      bool corner_in = false;
      for (const CellPolygon& p : cell.shape.polygons) {
        for (const CellPoint& q : p.outer.points) {
          corner_in = corner_in || (q.x > w && q.x < e && q.y > s && q.y < n);
        }
      }
      if (!corner_in) continue;
      ++expected;
      bool listed = false;
      for (const ParishCell& got : window.cells) {
        listed = listed || (got.in_window && got.square_x == cell.square_x &&
                            got.square_y == cell.square_y);
      }
      EXPECT_TRUE(listed) << cell.square_x << " " << cell.square_y;
    }
    // Not an equality: a cell can meet the window with no corner inside it, when only a side
    // crosses it or when the window lies within the cell.
    EXPECT_GE(inside, expected);
    // A map's cells are those that meet the window, shaped the same, and no
    // others.
    ParishCells map;
    r = build_map_cells(sample_parishes(), c.window, options, &map);
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_EQ(map.cells.size(), inside);
    size_t listed_too = 0;
    for (const ParishCell& cell : map.cells) {
      EXPECT_TRUE(cell.in_window);
      EXPECT_TRUE(cell.neighbours.empty());
      auto found = by_square.find({cell.square_x, cell.square_y});
      ASSERT_NE(found, by_square.end());
      EXPECT_NEAR(cell.area_m2, whole.cells[found->second].area_m2, 1e-3);
      for (const ParishCell& got : window.cells) {
        if (got.in_window && got.square_x == cell.square_x &&
            got.square_y == cell.square_y) {
          ++listed_too;
        }
      }
    }
    // Each square has one cell, so with equal sizes this count makes the two sets of cells the
    // same.
    EXPECT_EQ(listed_too, inside);
    if (std::string(c.where) == "the sea")
      EXPECT_EQ(inside, 0u);
    else
      EXPECT_GT(inside, 0u);
  }
}

// Threads share the cells out, each cutting them to its own land: the cells
// are those of one thread, point for point, in every kind of build.
TEST(ParishCells, CellsSharedOutAmongThreadsAreThoseOfOne) {
  CellOptions one;
  one.coast = sample_coast();
  CellOptions four = one;
  four.threads = 4;
  // An ASSERT in here ends only the lambda, so the comparisons after a failed one still run.
  auto same = [](const ParishCells& a, const ParishCells& b) {
    ASSERT_EQ(a.cells.size(), b.cells.size());
    for (size_t i = 0; i < a.cells.size(); ++i) {
      const ParishCell& x = a.cells[i];
      const ParishCell& y = b.cells[i];
      EXPECT_EQ(x.square_x, y.square_x);
      EXPECT_EQ(x.square_y, y.square_y);
      EXPECT_EQ(x.land, y.land);
      // Compared without tolerance: the number of threads may change who does the work but not a
      // single bit of the result.
      EXPECT_EQ(x.area_m2, y.area_m2);
      ASSERT_EQ(x.shape.polygons.size(), y.shape.polygons.size());
      for (size_t k = 0; k < x.shape.polygons.size(); ++k) {
        const CellRing& p = x.shape.polygons[k].outer;
        const CellRing& q = y.shape.polygons[k].outer;
        ASSERT_EQ(p.points.size(), q.points.size());
        for (size_t n = 0; n < p.points.size(); ++n) {
          EXPECT_EQ(p.points[n].x, q.points[n].x);
          EXPECT_EQ(p.points[n].y, q.points[n].y);
        }
      }
      ASSERT_EQ(x.neighbours.size(), y.neighbours.size());
      for (size_t k = 0; k < x.neighbours.size(); ++k) {
        EXPECT_EQ(x.neighbours[k].cell, y.neighbours[k].cell);
        EXPECT_EQ(x.neighbours[k].border_m, y.neighbours[k].border_m);
      }
    }
    ASSERT_EQ(a.county_borders.size(), b.county_borders.size());
    for (size_t i = 0; i < a.county_borders.size(); ++i) {
      ASSERT_EQ(a.county_borders[i].points.size(),
                b.county_borders[i].points.size());
      for (size_t n = 0; n < a.county_borders[i].points.size(); ++n) {
        EXPECT_EQ(a.county_borders[i].points[n].x,
                  b.county_borders[i].points[n].x);
        EXPECT_EQ(a.county_borders[i].points[n].y,
                  b.county_borders[i].points[n].y);
      }
    }
  };
  const MapBox window{300, -220, 380, -150};  // the Severn's mouth
  ParishCells a, b;
  ASSERT_TRUE(build_map_cells(sample_parishes(), window, one, &a).ok());
  ASSERT_TRUE(build_map_cells(sample_parishes(), window, four, &b).ok());
  ASSERT_GT(a.cells.size(), 100u);
  same(a, b);
  ASSERT_TRUE(build_window_cells(sample_parishes(), window, one, &a).ok());
  ASSERT_TRUE(build_window_cells(sample_parishes(), window, four, &b).ok());
  same(a, b);
  ASSERT_TRUE(build_parish_cells(sample_parishes(), four, &b).ok());
  same(sample_cells(), b);
}

// A map's cells carry the borders between counties: every point of them is
// as near to a parish of one county as to one of the other, and no border
// is drawn between two parishes of one county.
TEST(ParishCells, AMapsCellsCarryTheBordersBetweenCounties) {
  std::vector<Parish> parishes = {cell_parish("WEST", "AAA", 10, 10),
                                  cell_parish("NORTH WEST", "AAA", 10, 14),
                                  cell_parish("EAST", "BBB", 13, 12)};
  ParishCells map;
  CellsResult r =
      build_map_cells(parishes, MapBox{0, -30, 30, 0}, CellOptions{}, &map);
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(map.cells.size(), 3u);
  ASSERT_FALSE(map.county_borders.empty());
  // The distance from a border point to the closest parish of one county, worked out from the
  // records and not from the cells.
  auto nearest = [&](const char* county, const CellPoint& q) {
    double best = 1e18;
    for (const Parish& p : parishes) {
      if (std::string(p.county, 3) != county) continue;
      best = std::min(best, std::hypot(q.x - (1000.0 * p.grid_x + 500),
                                       q.y - (1000.0 * p.grid_y + 500)));
    }
    return best;
  };
  double length = 0;
  for (const CellLine& line : map.county_borders) {
    ASSERT_GE(line.points.size(), 2u);
    for (size_t k = 0; k < line.points.size(); ++k) {
      const CellPoint& q = line.points[k];
      // Equal distances to the nearest parish of each county put the point on the true line
      // between them. A piece of the border between the two AAA cells would fail here.
      EXPECT_NEAR(nearest("AAA", q), nearest("BBB", q), 1e-6);
      EXPECT_LE(nearest("BBB", q), R + 1e-6);
      if (k > 0) {
        length +=
            std::hypot(q.x - line.points[k - 1].x, q.y - line.points[k - 1].y);
      }
    }
  }
  // Two stretches of bisector, each far longer than the squares apart.
  EXPECT_GT(length, 2 * R);

  // One county alone has no borders, and the whole file's cells none.
  for (Parish& p : parishes) std::snprintf(p.county, sizeof p.county, "AAA");
  r = build_map_cells(parishes, MapBox{0, -30, 30, 0}, CellOptions{}, &map);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_TRUE(map.county_borders.empty());
  // Brings back the second county, so that the empty list below comes from the kind of build and
  // not from there being one county.
  parishes[2] = cell_parish("EAST", "BBB", 13, 12);
  ParishCells whole = build(parishes);
  EXPECT_TRUE(whole.county_borders.empty());
}

// By the coast, the borders between counties keep to the land.
TEST(ParishCells, AMapsCountyBordersKeepToTheLand) {
  CellOptions options;
  options.coast = sample_coast();
  ParishCells map;
  // Round the Severn's mouth, where counties face each other over water.
  CellsResult r = build_map_cells(sample_parishes(),
                                  MapBox{300, -220, 360, -160}, options, &map);
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_FALSE(map.county_borders.empty());
  size_t inside = 0;
  for (const CellLine& line : map.county_borders) {
    for (size_t k = 1; k < line.points.size(); ++k) {
      // The middle of each stretch lies in a cell of the map (on land).
      double x = (line.points[k - 1].x + line.points[k].x) / 2;
      double y = (line.points[k - 1].y + line.points[k].y) / 2;
      // Only the cells meeting the window are the map's.
      if (x < 300000 || x > 360000 || y < 160000 || y > 220000) continue;
      ++inside;
      bool in = false;
      // The middle lies on the border itself, where rounding may put it just outside both cells.
      // Four points a metre off to each side diagonally are tried and one in a cell is enough.
      for (double dx : {-1.0, 1.0}) {
        for (double dy : {-1.0, 1.0}) {
          in = in || cell_at(map, x + dx, y + dy) != SIZE_MAX;
        }
      }
      EXPECT_TRUE(in) << x << " " << y;
    }
  }
  // Guards against a pass in which hardly a stretch fell within the window and was checked.
  EXPECT_GT(inside, 10u);
}

TEST(ParishCells, TheWindowsSitesAreGrownByFiveRadii) {
  CellOptions options;
  EXPECT_EQ(cell_window_margin_km(options), 75);
  // Five radii of 15 km are 75 km, taken from left and top and added to right and bottom: 10 - 75
  // = -65 and -5 + 75 = 70. Top is the smaller y because y grows downwards.
  MapBox sites = cell_window_sites({10, -20, 30, -5}, options);
  EXPECT_EQ(sites.left, -65);
  EXPECT_EQ(sites.top, -95);
  EXPECT_EQ(sites.right, 105);
  EXPECT_EQ(sites.bottom, 70);
}

}  // namespace
