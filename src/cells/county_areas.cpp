/*
 * Joins the cells of each county into one shape and finds a point well inside it for the label.
 * Cells are grouped by county, turned into geometries, merged by a union and read back with
 * shape_of, all in one GeosContext. A failed step empties the list, so the caller never gets some
 * counties without the rest. Cells without polygons are passed over, and a county with no others
 * gets no area.
 */
#include "cells/county_areas.h"

#include <map>

#include "cells/cell_geometry.h"

namespace {

// The centre of the largest circle inside `area`, found to within this.
constexpr double LABEL_TOLERANCE_M = 50;

}  // namespace

CellsResult county_areas(const ParishCells& cells,
                         std::vector<CountyArea>* areas) {
  areas->clear();
  GeosContext geos;
  auto failed = [&](const char* what) {
    areas->clear();
    return CellsResult{CellsStatus::failed, geos.failure(what)};
  };
  std::map<std::string, std::vector<const ParishCell*>> by_county;
  for (const ParishCell& cell : cells.cells) {
    if (!cell.shape.polygons.empty()) by_county[cell.county].push_back(&cell);
  }
  for (const auto& [county, members] : by_county) {
    std::vector<GEOSGeometry*> parts;
    for (const ParishCell* cell : members) {
      Geometry g = geometry_of(geos, cell->shape);
      if (!g) {
        for (GEOSGeometry* p : parts) GEOSGeom_destroy_r(geos.handle(), p);
        return failed("a parish's cell");
      }
      // The collection below takes over raw pointers, so ownership is let go here; until then a
      // failure must destroy the parts by hand.
      parts.push_back(g.release());
    }
    Geometry all =
        own(geos, GEOSGeom_createCollection_r(
                      geos.handle(), GEOS_GEOMETRYCOLLECTION, parts.data(),
                      static_cast<unsigned>(parts.size())));
    if (!all) return failed("the cells of a county");
    Geometry area = own(geos, GEOSUnaryUnion_r(geos.handle(), all.get()));
    if (!area) return failed("the union of a county's cells");
    CountyArea out;
    out.county = county;
    out.shape = shape_of(geos, area.get());
    Geometry circle =
        own(geos, GEOSMaximumInscribedCircle_r(geos.handle(), area.get(),
                                               LABEL_TOLERANCE_M));
    // The circle comes as a line from its centre to a point on the edge, so point 0 is the centre.
    const GEOSCoordSequence* seq =
        circle ? GEOSGeom_getCoordSeq_r(geos.handle(), circle.get()) : nullptr;
    if (!seq || !GEOSCoordSeq_getXY_r(geos.handle(), seq, 0, &out.label.x,
                                      &out.label.y)) {
      return failed("a point inside a county's area");
    }
    areas->push_back(std::move(out));
  }
  return {};
}
