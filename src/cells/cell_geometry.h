// The geometry library's reentrant interface held safely: a context handle
// and geometries owned through RAII, the shapes of cells turned into its
// geometries and back, and the land of a coast outline as its polygons.
#pragma once

#include <geos_c.h>

#include <memory>
#include <string>
#include <vector>

#include "answers/coast_outline.h"
#include "cells/parish_cells.h"

// One context, with the last error message it reported.
class GeosContext {
 public:
  GeosContext();
  ~GeosContext();
  GeosContext(const GeosContext&) = delete;
  GeosContext& operator=(const GeosContext&) = delete;
  GEOSContextHandle_t handle() const { return handle_; }
  // "what failed: the library's message".
  std::string failure(const char* what) const;

 private:
  static void on_error(const char* message, void* self);
  GEOSContextHandle_t handle_;
  std::string error_;
};

struct GeometryFree {
  GEOSContextHandle_t handle = nullptr;
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(handle, g); }
};
using Geometry = std::unique_ptr<GEOSGeometry, GeometryFree>;

struct PreparedFree {
  GEOSContextHandle_t handle = nullptr;
  void operator()(const GEOSPreparedGeometry* g) const {
    GEOSPreparedGeom_destroy_r(handle, g);
  }
};
using Prepared = std::unique_ptr<const GEOSPreparedGeometry, PreparedFree>;

inline Geometry own(const GeosContext& geos, GEOSGeometry* g) {
  return Geometry(g, GeometryFree{geos.handle()});
}

// A box in metres.
struct GridBox {
  double west = 0, south = 0, east = 0, north = 0;
  bool meets(const GridBox& o) const {
    return west <= o.east && o.west <= east && south <= o.north &&
           o.south <= north;
  }
};

bool box_of(const GeosContext& geos, const GEOSGeometry* g, GridBox* box);
Geometry rectangle(const GeosContext& geos, const GridBox& box);
Geometry point(const GeosContext& geos, double x, double y);
Geometry segment(const GeosContext& geos, double x0, double y0, double x1,
                 double y1);
// The polygons of `g` (a polygon, a multipolygon or a collection holding
// them; lines and points are dropped), outer rings anticlockwise.
CellShape shape_of(const GeosContext& geos, const GEOSGeometry* g);
// The shape as one (multi)polygon; null when the library refuses it.
Geometry geometry_of(const GeosContext& geos, const CellShape& shape);

// One land area of a coast outline: an outer ring with its holes.
struct LandArea {
  Geometry polygon;  // the whole area
  // Its part inside the box that land_areas was given, when the area is
  // large and reaches out of the box; null for the whole area. Inside the
  // box it is the area itself, and what the cells are cut to.
  Geometry part;
  Prepared prepared;  // of the part, or of the whole area
  GridBox box;        // of the whole area
  size_t points = 0;  // in all the rings of the part, or of the area

  const GEOSGeometry* land() const { return part ? part.get() : polygon.get(); }
};

// The land areas of `coast`, in its order; with `within`, only those whose
// box meets it, without their lakes that lie out of it: the same land
// inside it. False with `error` when the library refuses a ring.
bool land_areas(const GeosContext& geos, const CoastOutline& coast,
                const GridBox* within, std::vector<LandArea>* areas,
                std::string* error);
