// The cells of a build without the geometry library: every build of cells
// says why there are none.
#include "cells/county_areas.h"
#include "cells/county_graph.h"
#include "cells/parish_cells.h"

bool cells_available() { return false; }

// There is nothing to load, so callers may call this without asking cells_available() first.
void load_cells_module() {}

namespace {

// The status differs from `failed`, so a caller can tell a build that has no cells from one where
// making them went wrong.
CellsResult unavailable() {
  return {CellsStatus::unavailable, BUILT_WITHOUT_GEOS};
}

}  // namespace

// The parishes and options are not looked at, so even an empty list gets `unavailable`. Old cells
// are still cleared.
CellsResult build_parish_cells(const std::vector<Parish>&, const CellOptions&,
                               ParishCells* cells) {
  cells->cells.clear();
  return unavailable();
}

CellsResult build_window_cells(const std::vector<Parish>&, const MapBox&,
                               const CellOptions&, ParishCells* cells) {
  cells->cells.clear();
  return unavailable();
}

CellsResult build_map_cells(const std::vector<Parish>&, const MapBox&,
                            const CellOptions&, ParishCells* cells) {
  cells->cells.clear();
  return unavailable();
}

CellsResult county_areas(const ParishCells&, std::vector<CountyArea>* areas) {
  areas->clear();
  return unavailable();
}

CellsResult build_county_adjacency(const std::vector<Parish>&,
                                   const CellOptions&, CountyAdjacency* graph) {
  *graph = CountyAdjacency{};
  return unavailable();
}
