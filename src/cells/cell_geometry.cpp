/*
 * Turns cell shapes and coast outlines into GEOS geometries and reads GEOS geometries back as cell
 * shapes, with the library called through the handle of the GeosContext passed in. The public
 * functions wrap the library's raw pointers with own(), so a refusal comes out as a null Geometry
 * that callers must test. The context remembers the last error text, and failure() joins it to the
 * name of the step that went wrong. A context must outlive what was made with it, because the
 * deleters of Geometry and Prepared keep its raw handle.
 */
#include "cells/cell_geometry.h"

#include <algorithm>
#include <cmath>

GeosContext::GeosContext() : handle_(GEOS_init_r()) {
  // The library keeps `this` and hands it back to on_error, so the context must stay at one
  // address; its deleted copy operations see to that.
  GEOSContext_setErrorMessageHandler_r(handle_, &GeosContext::on_error, this);
  // Notices say nothing a caller acts on, and the cells print nothing.
  GEOSContext_setNoticeMessageHandler_r(
      handle_, [](const char*, void*) {}, nullptr);
}

GeosContext::~GeosContext() { GEOS_finish_r(handle_); }

void GeosContext::on_error(const char* message, void* self) {
  // The text is copied, and each error replaces the one before, so failure() has to be called
  // before another library call can fail.
  static_cast<GeosContext*>(self)->error_ = message;
}

std::string GeosContext::failure(const char* what) const {
  std::string text = what;
  if (!error_.empty()) text += ": " + error_;
  return text;
}

bool box_of(const GeosContext& geos, const GEOSGeometry* g, GridBox* box) {
  // GEOSisEmpty_r gives 1 for empty and 2 for an exception; both end here as false, with the box
  // left as it was.
  if (GEOSisEmpty_r(geos.handle(), g) != 0) return false;
  return GEOSGeom_getExtent_r(geos.handle(), g, &box->west, &box->south,
                              &box->east, &box->north) == 1;
}

Geometry rectangle(const GeosContext& geos, const GridBox& box) {
  return own(geos, GEOSGeom_createRectangle_r(geos.handle(), box.west,
                                              box.south, box.east, box.north));
}

Geometry point(const GeosContext& geos, double x, double y) {
  return own(geos, GEOSGeom_createPointFromXY_r(geos.handle(), x, y));
}

Geometry segment(const GeosContext& geos, double x0, double y0, double x1,
                 double y1) {
  double xy[4] = {x0, y0, x1, y1};
  // Two points, x and y by turns, with neither Z nor M.
  GEOSCoordSequence* seq =
      GEOSCoordSeq_copyFromBuffer_r(geos.handle(), xy, 2, 0, 0);
  if (!seq) return own(geos, nullptr);
  // The line takes over the sequence, so it is not destroyed here.
  return own(geos, GEOSGeom_createLineString_r(geos.handle(), seq));
}

namespace {

// Takes x and y by turns, so ten numbers make five points, such as a square whose first point is
// repeated at the end. The library refuses a ring that is not closed.
GEOSGeometry* ring_of(const GeosContext& geos, const std::vector<double>& xy) {
  GEOSCoordSequence* seq = GEOSCoordSeq_copyFromBuffer_r(
      geos.handle(), xy.data(), static_cast<unsigned>(xy.size() / 2), 0, 0);
  if (!seq) return nullptr;
  return GEOSGeom_createLinearRing_r(geos.handle(), seq);
}

// A polygon from its outer ring and holes, taking them over; null (and all
// of them destroyed) when any is null or the library refuses.
GEOSGeometry* polygon_of(const GeosContext& geos, GEOSGeometry* outer,
                         std::vector<GEOSGeometry*>* holes) {
  bool whole = outer != nullptr;
  for (GEOSGeometry* h : *holes) whole = whole && h != nullptr;
  if (!whole) {
    if (outer) GEOSGeom_destroy_r(geos.handle(), outer);
    for (GEOSGeometry* h : *holes) {
      if (h) GEOSGeom_destroy_r(geos.handle(), h);
    }
    return nullptr;
  }
  // The library takes over the ring geometries but not the array that lists them, which stays the
  // caller's.
  return GEOSGeom_createPolygon_r(geos.handle(), outer, holes->data(),
                                  static_cast<unsigned>(holes->size()));
}

GEOSGeometry* ring_geometry(const GeosContext& geos, const CellRing& ring) {
  std::vector<double> xy;
  xy.reserve(ring.points.size() * 2);
  for (const CellPoint& p : ring.points) {
    xy.push_back(p.x);
    xy.push_back(p.y);
  }
  return ring_of(geos, xy);
}

// The ring's points, turned round where they do not go the way asked.
bool read_ring(const GeosContext& geos, const GEOSGeometry* ring,
               bool anticlockwise, CellRing* out) {
  const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos.handle(), ring);
  unsigned size = 0;
  if (!seq || !GEOSCoordSeq_getSize_r(geos.handle(), seq, &size)) return false;
  std::vector<double> xy(size * 2);
  if (size > 0 &&
      !GEOSCoordSeq_copyToBuffer_r(geos.handle(), seq, xy.data(), 0, 0)) {
    return false;
  }
  char ccw = 0;
  // The orientation test needs four points, a closed triangle. A shorter ring keeps ccw at 0 and
  // so counts as clockwise.
  if (size >= 4 && !GEOSCoordSeq_isCCW_r(geos.handle(), seq, &ccw)) {
    return false;
  }
  out->points.resize(size);
  for (unsigned i = 0; i < size; ++i)
    out->points[i] = {xy[2 * i], xy[2 * i + 1]};
  // An outer ring stored clockwise has ccw 0 where anticlockwise is true, so it is reversed. A
  // closed ring stays closed, as its two ends are the same point.
  if ((ccw != 0) != anticlockwise) {
    std::reverse(out->points.begin(), out->points.end());
  }
  return true;
}

void add_polygons(const GeosContext& geos, const GEOSGeometry* g,
                  CellShape* shape) {
  // Lines, points and the -1 of a failed call match neither branch below and add nothing.
  int type = GEOSGeomTypeId_r(geos.handle(), g);
  if (type == GEOS_POLYGON) {
    if (GEOSisEmpty_r(geos.handle(), g) != 0) return;
    CellPolygon polygon;
    if (!read_ring(geos, GEOSGetExteriorRing_r(geos.handle(), g), true,
                   &polygon.outer)) {
      return;
    }
    int holes = GEOSGetNumInteriorRings_r(geos.handle(), g);
    for (int i = 0; i < holes; ++i) {
      CellRing hole;
      if (read_ring(geos, GEOSGetInteriorRingN_r(geos.handle(), g, i), false,
                    &hole)) {
        polygon.holes.push_back(std::move(hole));
      }
    }
    shape->polygons.push_back(std::move(polygon));
  } else if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
    // The parts are borrowed from `g`, so they are not destroyed here. The recursion reaches
    // polygons in collections nested to any depth.
    int n = GEOSGetNumGeometries_r(geos.handle(), g);
    for (int i = 0; i < n; ++i) {
      add_polygons(geos, GEOSGetGeometryN_r(geos.handle(), g, i), shape);
    }
  }
}

}  // namespace

CellShape shape_of(const GeosContext& geos, const GEOSGeometry* g) {
  CellShape shape;
  if (g) add_polygons(geos, g, &shape);
  return shape;
}

Geometry geometry_of(const GeosContext& geos, const CellShape& shape) {
  std::vector<GEOSGeometry*> polygons;
  bool whole = true;
  for (const CellPolygon& p : shape.polygons) {
    std::vector<GEOSGeometry*> holes;
    // A refused hole goes in as null on purpose: polygon_of sees it, destroys the other rings and
    // returns null. Leaving it out would fill the hole in silently.
    for (const CellRing& h : p.holes) holes.push_back(ring_geometry(geos, h));
    GEOSGeometry* polygon =
        polygon_of(geos, ring_geometry(geos, p.outer), &holes);
    if (!polygon)
      whole = false;
    else
      polygons.push_back(polygon);
  }
  // The finished polygons are still raw pointers without an owner, so they must be destroyed by
  // hand before giving up.
  if (!whole) {
    for (GEOSGeometry* p : polygons) GEOSGeom_destroy_r(geos.handle(), p);
    return own(geos, nullptr);
  }
  // The collection takes over the polygons. A shape without polygons gives an empty multipolygon,
  // not null.
  return own(geos, GEOSGeom_createCollection_r(
                       geos.handle(), GEOS_MULTIPOLYGON, polygons.data(),
                       static_cast<unsigned>(polygons.size())));
}

namespace {
// Smaller areas are kept whole: cutting them costs more than it saves.
constexpr size_t PART_POINTS = 2000;
}  // namespace

bool land_areas(const GeosContext& geos, const CoastOutline& coast,
                const GridBox* within, std::vector<LandArea>* areas,
                std::string* error) {
  areas->clear();
  size_t i = 0;
  auto xy_of = [](const CoastRing& ring) {
    std::vector<double> xy;
    xy.reserve(ring.points.size() * 2);
    for (const CoastPoint& p : ring.points) {
      xy.push_back(static_cast<double>(p.x));
      xy.push_back(static_cast<double>(p.y));
    }
    return xy;
  };
  auto box_of_ring = [](const CoastRing& ring) {
    return GridBox{ring.left, ring.bottom, ring.right, ring.top};
  };
  while (i < coast.rings.size()) {
    const CoastRing& outer = coast.rings[i++];
    // The rings form a flat list, each outer ring followed by its holes. The index passes the
    // holes before any test, so a skipped area takes its lakes with it: for outer, hole, hole,
    // outer, first_hole is 1 and i stops at 3, the next outer ring.
    size_t first_hole = i;
    while (i < coast.rings.size() && coast.rings[i].hole) ++i;
    GridBox box = box_of_ring(outer);
    // A hole with no land area before it has nothing to be cut from.
    if (outer.hole || (within && !box.meets(*within))) continue;
    std::vector<GEOSGeometry*> holes;
    size_t points = outer.points.size();
    for (size_t h = first_hole; h < i; ++h) {
      // A lake out of the box changes nothing inside it.
      if (within && !box_of_ring(coast.rings[h]).meets(*within)) continue;
      points += coast.rings[h].points.size();
      holes.push_back(ring_of(geos, xy_of(coast.rings[h])));
    }
    LandArea area;
    area.polygon =
        own(geos, polygon_of(geos, ring_of(geos, xy_of(outer)), &holes));
    if (!area.polygon) {
      *error = geos.failure("a ring of the coast outline");
      areas->clear();
      return false;
    }
    area.box = box;
    area.points = points;
    // Only an area that is both large and reaches out of the box is cut: one of 2001 points is,
    // one of 2000 is not. Lakes skipped above do not count.
    if (within && points > PART_POINTS &&
        (box.west < within->west || box.east > within->east ||
         box.south < within->south || box.north > within->north)) {
      // A mainland is cut once to the box, so that what is cut from it for
      // each cell, and the index of its edges, cover only the box.
      area.part = own(geos, GEOSClipByRect_r(geos.handle(), area.polygon.get(),
                                             within->west, within->south,
                                             within->east, within->north));
      // A null part means "not cut" to land(), which would then fall back to the whole area, so a
      // failed cut has to stop here.
      if (!area.part) {
        *error = geos.failure("the coast outline cut to the map");
        areas->clear();
        return false;
      }
      // The count is -1 on failure, which would become a huge number as size_t.
      area.points = static_cast<size_t>(
          std::max(0, GEOSGetNumCoordinates_r(geos.handle(), area.part.get())));
    }
    // The prepared geometry refers to the one land() returns without owning it. Moving the area
    // into the list moves only the pointers, so the reference holds; replacing part or polygon
    // later would break it.
    area.prepared = Prepared(GEOSPrepare_r(geos.handle(), area.land()),
                             PreparedFree{geos.handle()});
    areas->push_back(std::move(area));
  }
  return true;
}
