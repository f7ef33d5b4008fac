// Cells from the geometry module, loaded on the first build of cells (or
// sooner, by load_cells_module): a command that needs none never loads the
// geometry library.
#include <string>

#include "cells/cells_module.h"
#include "cells/county_areas.h"
#include "cells/county_graph.h"
#include "cells/parish_cells.h"
#include "files/loaded_module.h"

namespace {

// Returns the module's table of functions, or null with `error` set; on success `error` is left
// alone.
const CellFunctions* cell_functions(std::string* error) {
  static std::string load_error;
  // The initialiser runs once, even with several threads calling. A failed load is therefore not
  // tried again: load_error keeps its reason, and later calls report the same one.
  static const CellFunctions* functions = [] {
    std::string tried;
    // The module is not closed after a successful load, because the table and the functions it
    // points to lie inside it.
    void* module = open_module(CELLS_MODULE_NAME, &tried);
    if (module == nullptr) {
      load_error = "cannot load the cells module: " + tried;
      return static_cast<const CellFunctions*>(nullptr);
    }
    auto entry = reinterpret_cast<const CellFunctions* (*)()>(
        module_symbol(module, CELLS_MODULE_SYMBOL));
    if (entry == nullptr) {
      load_error = std::string("the cells module lacks its functions: ") +
                   CELLS_MODULE_NAME;
      return static_cast<const CellFunctions*>(nullptr);
    }
    return entry();
  }();
  if (functions == nullptr) *error = load_error;
  return functions;
}

CellsResult not_loaded(const std::string& error) {
  return {CellsStatus::failed, error};
}

}  // namespace

// True before any load is tried, so it does not promise that loading will succeed; a failed load
// shows up as the status of a build.
bool cells_available() { return true; }

void load_cells_module() {
  // The message can be dropped here, since cell_functions keeps it and the next build returns it.
  std::string unused;
  cell_functions(&unused);
}

CellsResult build_parish_cells(const std::vector<Parish>& parishes,
                               const CellOptions& options, ParishCells* cells) {
  // Emptied before the module is asked for, so that a failed load does not leave an earlier
  // build's cells or borders behind.
  cells->cells.clear();
  cells->county_borders.clear();
  std::string error;
  const CellFunctions* f = cell_functions(&error);
  return f ? f->parish_cells(parishes, options, cells) : not_loaded(error);
}

CellsResult build_window_cells(const std::vector<Parish>& parishes,
                               const MapBox& window, const CellOptions& options,
                               ParishCells* cells) {
  cells->cells.clear();
  cells->county_borders.clear();
  std::string error;
  const CellFunctions* f = cell_functions(&error);
  return f ? f->window_cells(parishes, window, options, cells)
           : not_loaded(error);
}

CellsResult build_map_cells(const std::vector<Parish>& parishes,
                            const MapBox& window, const CellOptions& options,
                            ParishCells* cells) {
  cells->cells.clear();
  cells->county_borders.clear();
  std::string error;
  const CellFunctions* f = cell_functions(&error);
  return f ? f->map_cells(parishes, window, options, cells) : not_loaded(error);
}

CellsResult build_county_adjacency(const std::vector<Parish>& parishes,
                                   const CellOptions& options,
                                   CountyAdjacency* graph) {
  *graph = CountyAdjacency{};
  std::string error;
  const CellFunctions* f = cell_functions(&error);
  if (f == nullptr) return not_loaded(error);
  // The cells are only a step on the way: the module fills them, and the graph is worked out from
  // them here. If the module fails, its result is passed on and the graph stays empty.
  ParishCells cells;
  CellsResult result = f->border_cells(parishes, options, &cells);
  if (result.ok()) *graph = county_adjacency(cells);
  return result;
}

CellsResult county_areas(const ParishCells& cells,
                         std::vector<CountyArea>* areas) {
  // Cleared first, as the module may not load and then nothing else would touch the list.
  areas->clear();
  std::string error;
  const CellFunctions* f = cell_functions(&error);
  return f ? f->county_areas(cells, areas) : not_loaded(error);
}
