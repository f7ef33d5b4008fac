/*
 * Checks that each county's cells join into one entry, in code order, that keeps their land area
 * and has its label point inside. Small hand-placed parishes give exact expectations, and the
 * shared sample then tests the same rules at scale. Both compare the union with area sums taken
 * from the cells themselves.
 */
#include "cells/county_areas.h"

#include <gtest/gtest.h>

#include <map>

#include "cells/cell_test_fixtures.h"

namespace {

TEST(CountyAreas, ACountysCellsMakeOneAreaWithItsLabelInside) {
  ParishCells cells;
  CellsResult r = build_parish_cells(
      {cell_parish("A1", "AAA", 0, 0, 1), cell_parish("A2", "AAA", 4, 0, 2),
       cell_parish("A3", "AAA", 0, 4, 3), cell_parish("B1", "BBB", 8, 0, 4),
       cell_parish("C1", "CCC", 100, 100, 5)},
      CellOptions{}, &cells);
  ASSERT_TRUE(r.ok()) << r.message;
  std::vector<CountyArea> areas;
  r = county_areas(cells, &areas);
  ASSERT_TRUE(r.ok()) << r.message;
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[0].county, "AAA");
  EXPECT_EQ(areas[1].county, "BBB");
  EXPECT_EQ(areas[2].county, "CCC");
  // The three AAA cells touch, A1 meeting A2 along x = 2.5 km, so their union is one polygon and
  // not three.
  EXPECT_EQ(areas[0].shape.polygons.size(), 1u);
  double a_cells = 0;
  for (const ParishCell& c : cells.cells)
    a_cells += c.county == "AAA" ? c.area_m2 : 0;
  EXPECT_NEAR(shape_area(areas[0].shape), a_cells, a_cells * 1e-9);
  for (const CountyArea& area : areas) {
    SCOPED_TRACE(area.county);
    EXPECT_TRUE(inside_cell_shape(area.shape, area.label.x, area.label.y));
  }
  // A lone parish's area is its disc, labelled at its middle.
  EXPECT_NEAR(areas[2].label.x, 100500, 100);
  EXPECT_NEAR(areas[2].label.y, 100500, 100);
}

TEST(CountyAreas, NoCellsNoAreas) {
  // Starts with one entry, so the test fails if an empty input leaves old contents in place.
  std::vector<CountyArea> areas(1);
  CellsResult r = county_areas(ParishCells{}, &areas);
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(areas.empty());
}

TEST(CountyAreas, OnTheSampleEachCodeStandsInsideItsOwnArea) {
  const ParishCells& cells = sample_cells();
  std::vector<CountyArea> areas;
  CellsResult r = county_areas(cells, &areas);
  ASSERT_TRUE(r.ok()) << r.message;
  std::map<std::string, double> cell_area;
  for (const ParishCell& c : cells.cells) cell_area[c.county] += c.area_m2;
  ASSERT_EQ(areas.size(), cell_area.size());
  for (const CountyArea& area : areas) {
    SCOPED_TRACE(area.county);
    EXPECT_TRUE(inside_cell_shape(area.shape, area.label.x, area.label.y));
    for (const CountyArea& other : areas) {
      if (&other != &area) {
        // A label inside two areas would mean that the counties overlap or that the point was put
        // in the wrong one.
        EXPECT_FALSE(inside_cell_shape(other.shape, area.label.x, area.label.y))
            << other.county;
      }
    }
    // The union of cells that do not overlap keeps their whole area.
    EXPECT_NEAR(shape_area(area.shape), cell_area[area.county],
                cell_area[area.county] * 1e-6);
  }
}

}  // namespace
