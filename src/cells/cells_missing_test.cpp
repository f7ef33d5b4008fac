// A build without the geometry library: every build of cells says why there
// are none, and the rest of the layer works as it does with it.
#include <gtest/gtest.h>

#include "cells/county_areas.h"
#include "cells/county_graph.h"
#include "cells/parish_cells.h"

namespace {

TEST(CellsMissing, EveryBuildSaysTheLibraryIsMissing) {
  EXPECT_FALSE(cells_available());
  Parish p{};
  p.grid_known = true;
  ParishCells cells;
  cells.cells.resize(1);
  CellsResult r = build_parish_cells({p}, CellOptions{}, &cells);
  EXPECT_EQ(r.status, CellsStatus::unavailable);
  EXPECT_EQ(r.message, "this velmoran-gazetteer was built without GEOS");
  EXPECT_TRUE(cells.cells.empty());
  cells.cells.resize(1);
  r = build_window_cells({p}, MapBox{0, -10, 10, 0}, CellOptions{}, &cells);
  EXPECT_EQ(r.status, CellsStatus::unavailable);
  EXPECT_TRUE(cells.cells.empty());
  std::vector<CountyArea> areas(1);
  r = county_areas(ParishCells{}, &areas);
  EXPECT_EQ(r.status, CellsStatus::unavailable);
  EXPECT_TRUE(areas.empty());
  std::map<std::string, size_t> colours{{"KEN", 1}};
  r = gazetteer_county_colours({p}, CellOptions{}, &colours);
  EXPECT_EQ(r.status, CellsStatus::unavailable);
  EXPECT_TRUE(colours.empty());
}

}  // namespace
