// What the cells give without the geometry library: the window a build needs
// and the lookups in cells already built.
#include "cells/parish_cells.h"

#include <cstdint>

const char* const BUILT_WITHOUT_GEOS =
    "this velmoran-gazetteer was built without GEOS";

double cell_window_margin_km(const CellOptions& options) {
  // A cell meeting the window has its site within one radius of it; a
  // neighbour of that cell has its site within two radii of the first; and
  // the neighbour's shape depends on sites within two radii of its own.
  return 5 * options.disc_radius_m / 1000;
}

MapBox cell_window_sites(const MapBox& window, const CellOptions& options) {
  double m = cell_window_margin_km(options);
  return {window.left - m, window.top - m, window.right + m, window.bottom + m};
}

namespace {

// Crossings of a ray to the east from (x, y) with the ring: odd inside.
bool inside_ring(const CellRing& ring, double x, double y) {
  bool inside = false;
  const auto& p = ring.points;
  for (size_t i = 1; i < p.size(); ++i) {
    const CellPoint& a = p[i - 1];
    const CellPoint& b = p[i];
    if ((a.y > y) != (b.y > y)) {
      double cross = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x < cross) inside = !inside;
    }
  }
  return inside;
}

bool inside_shape(const CellShape& shape, double x, double y) {
  for (const CellPolygon& polygon : shape.polygons) {
    if (!inside_ring(polygon.outer, x, y)) continue;
    bool in_hole = false;
    for (const CellRing& hole : polygon.holes) {
      if (inside_ring(hole, x, y)) {
        in_hole = true;
        break;
      }
    }
    if (!in_hole) return true;
  }
  return false;
}

}  // namespace

size_t cell_at(const ParishCells& cells, double x, double y) {
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    const ParishCell& cell = cells.cells[i];
    // Every cell lies within its disc: most are passed over on that alone.
    double dx = x - cell.site_x();
    double dy = y - cell.site_y();
    if (dx * dx + dy * dy > cell.reach_m * cell.reach_m) continue;
    if (inside_shape(cell.shape, x, y)) return i;
  }
  return SIZE_MAX;
}

size_t cell_of_record(const ParishCells& cells, long record) {
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    for (const Parish& parish : cells.cells[i].parishes) {
      if (parish.record == record) return i;
    }
  }
  return SIZE_MAX;
}
