// The interface of the geometry module (velmoran-cells.so): the geometry
// library and the C++ runtime it brings are loaded only when an answer needs
// cells, so that every other command starts as fast as without them.
// cells_loader.cpp loads the module; cell_build.cpp is its entry point.
#pragma once

#include <vector>

#include "cells/county_areas.h"
#include "cells/parish_cells.h"

constexpr const char* CELLS_MODULE_NAME = "velmoran-cells.so";
constexpr const char* CELLS_MODULE_SYMBOL = "velmoran_cell_functions";

// What parish_cells.h and county_areas.h promise, done in the module; the
// county graph is made from border_cells' cells outside it.
struct CellFunctions {
  CellsResult (*parish_cells)(const std::vector<Parish>& parishes,
                              const CellOptions& options, ParishCells* cells);
  CellsResult (*window_cells)(const std::vector<Parish>& parishes,
                              const MapBox& window, const CellOptions& options,
                              ParishCells* cells);
  CellsResult (*map_cells)(const std::vector<Parish>& parishes,
                           const MapBox& window, const CellOptions& options,
                           ParishCells* cells);
  // The cells with only the neighbours across county borders, and no
  // shapes: what the county graph needs.
  CellsResult (*border_cells)(const std::vector<Parish>& parishes,
                              const CellOptions& options, ParishCells* cells);
  CellsResult (*county_areas)(const ParishCells& cells,
                              std::vector<CountyArea>* areas);
};

// The one entry point of the module, found by its name CELLS_MODULE_SYMBOL.
extern "C" const CellFunctions* velmoran_cell_functions();
