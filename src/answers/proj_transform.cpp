// The PROJ module: grid positions to longitude and latitude through PROJ,
// loaded by geo_transform.cpp when an answer needs them.
#include <proj.h>
#include <strings.h>

#include <cmath>

#include "answers/geo_module.h"

struct GeoTransformState {
  PJ_CONTEXT* context = nullptr;
  PJ* transform = nullptr;
};

namespace {

constexpr double METRES_PER_KM = 1000.0;

std::string proj_reason(PJ_CONTEXT* context, int code) {
  const char* text =
      code != 0 ? proj_context_errno_string(context, code) : nullptr;
  return text != nullptr ? text : "unknown PROJ error";
}

void release(GeoTransformState* state) {
  if (state == nullptr) return;
  if (state->transform != nullptr) proj_destroy(state->transform);
  if (state->context != nullptr) proj_context_destroy(state->context);
  delete state;
}

// The code of "EPSG:NNNN" (the prefix in any case), or "".
std::string epsg_code(const std::string& grid) {
  if (grid.size() < 6 || strncasecmp(grid.c_str(), "EPSG:", 5) != 0 ||
      grid.size() > 5 + 9) {
    return "";
  }
  std::string code = grid.substr(5);
  if (code.find_first_not_of("0123456789") != std::string::npos) return "";
  return code;
}

// The name of a PROJ object, or "" when it has none.
std::string name_of(const PJ* object) {
  const char* name = proj_get_name(object);
  return name != nullptr ? name : "";
}

// The units of the grid's axes: "" when both are metres, else the name of
// the first that is not.
std::string other_unit(PJ_CONTEXT* context, const PJ* grid) {
  PJ* cs = proj_crs_get_coordinate_system(context, grid);
  if (cs == nullptr) return "unknown units";
  std::string unit;
  int axes = proj_cs_get_axis_count(context, cs);
  for (int i = 0; i < axes && i < 2 && unit.empty(); ++i) {
    double factor = 0;
    const char* unit_name = nullptr;
    if (!proj_cs_get_axis_info(context, cs, i, nullptr, nullptr, nullptr,
                               &factor, &unit_name, nullptr, nullptr)) {
      unit = "unknown units";
    } else if (factor != 1.0) {
      unit = unit_name != nullptr ? unit_name : "units other than the metre";
    }
  }
  proj_destroy(cs);
  return unit;
}

GridFault fault(GridFault kind, const std::string& why, std::string* error) {
  *error = why;
  return kind;
}

GridFault unconvertible(GeoTransformState* state, std::string* error) {
  return fault(
      GridFault::unavailable,
      "cannot convert from it to longitude and latitude: " +
          proj_reason(state->context, proj_context_errno(state->context)),
      error);
}

// The default grid's transformation, as PROJ's database gives it when no
// grid file is installed (OSGB36 to WGS 84 (6), a Helmert transformation
// good to about 2 m), written out so that it needs no database: from
// eastings and northings in metres to longitude and latitude in degrees.
constexpr const char* DEFAULT_GRID_PIPELINE =
    "+proj=pipeline "
    "+step +inv +proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 "
    "+y_0=-100000 +ellps=airy "
    "+step +proj=push +v_3 "
    "+step +proj=cart +ellps=airy "
    "+step +proj=helmert +x=446.448 +y=-125.157 +z=542.06 +rx=0.15 +ry=0.247 "
    "+rz=0.842 +s=-20.489 +convention=position_vector "
    "+step +inv +proj=cart +ellps=WGS84 "
    "+step +proj=pop +v_3 "
    "+step +proj=unitconvert +xy_in=rad +xy_out=deg";

// A folder that never holds proj.db: given as PROJ's only search path, it
// keeps PROJ from opening its database for a pipeline that needs none.
constexpr const char* NO_DATABASE_PATH = "/dev/null/no-proj-database";

GridFault open_default_grid(GeoTransformState* state, GeoTransform* geo,
                            std::string* error) {
  const char* paths[] = {NO_DATABASE_PATH};
  proj_context_set_search_paths(state->context, 1, paths);
  // PROJ still looks for its database and says on standard error that it
  // is missing, whatever the log level: its log goes nowhere instead.
  proj_log_func(state->context, nullptr, [](void*, int, const char*) {});
  state->transform = proj_create(state->context, DEFAULT_GRID_PIPELINE);
  if (state->transform == nullptr) return unconvertible(state, error);
  geo->grid = DEFAULT_GRID_CRS;
  geo->area = DEFAULT_GRID_AREA;
  return GridFault::none;
}

GridFault open_grid(const std::string& grid_crs, GeoTransform* geo,
                    std::string* error) {
  std::string code = epsg_code(grid_crs);
  if (code.empty()) {
    return fault(GridFault::malformed,
                 "not a grid: give its EPSG code as EPSG:NNNN, such as "
                 "EPSG:27700",
                 error);
  }
  if (geo->state == nullptr) geo->state = new GeoTransformState;
  GeoTransformState* state = geo->state;
  state->context = proj_context_create();
  if (state->context == nullptr) {
    return fault(GridFault::unavailable, "cannot start the PROJ library",
                 error);
  }
  // Failures come back as error codes and are reported by the caller with
  // the grid that caused them; PROJ's own log lines would only repeat them.
  proj_log_level(state->context, PJ_LOG_NONE);
  if (code == "27700") return open_default_grid(state, geo, error);
  PJ* grid = proj_create_from_database(state->context, "EPSG", code.c_str(),
                                       PJ_CATEGORY_CRS, 0, nullptr);
  if (grid == nullptr) {
    return fault(GridFault::unknown_code,
                 "no coordinate system has this EPSG code", error);
  }
  // Only a projected system has eastings and northings; a geographic one
  // would take kilometres for degrees without a word, and one in feet would
  // put every parish a third of the way to its origin.
  std::string name = name_of(grid);
  GridFault found = GridFault::none;
  if (proj_get_type(grid) != PJ_TYPE_PROJECTED_CRS) {
    found = fault(GridFault::not_projected,
                  name +
                      " is not a projected coordinate system (it has no "
                      "eastings and northings)",
                  error);
  } else if (std::string unit = other_unit(state->context, grid);
             !unit.empty()) {
    found = fault(GridFault::not_metres,
                  name + " measures in " + unit +
                      ", not in metres (the gazetteer's positions are "
                      "kilometres)",
                  error);
  }
  AreaOfUse area;
  const char* area_name = nullptr;
  if (code == "27700") {
    area = DEFAULT_GRID_AREA;
  } else if (found == GridFault::none &&
             proj_get_area_of_use(state->context, grid, &area.west, &area.south,
                                  &area.east, &area.north, &area_name) &&
             area.west > -1000) {
    area.known = true;
  }
  proj_destroy(grid);
  if (found != GridFault::none) return found;
  PJ* raw = proj_create_crs_to_crs(state->context, grid_crs.c_str(),
                                   "EPSG:4326", nullptr);
  // EPSG:4326 has latitude first; the normalised form takes easting,
  // northing and gives longitude, latitude, as maps and GeoJSON expect.
  if (raw != nullptr) {
    state->transform = proj_normalize_for_visualization(state->context, raw);
    proj_destroy(raw);
  }
  if (state->transform == nullptr) return unconvertible(state, error);
  geo->grid = "EPSG:" + code;
  geo->area = area;
  return GridFault::none;
}

bool point_to_lon_lat(const GeoTransformState* state, double x_km, double y_km,
                      double* lon, double* lat, std::string* error) {
  if (state->transform == nullptr) {
    *error = "no grid conversion is open";
    return false;
  }
  PJ_COORD grid = proj_coord(x_km * METRES_PER_KM, y_km * METRES_PER_KM, 0, 0);
  proj_errno_reset(state->transform);
  PJ_COORD out = proj_trans(state->transform, PJ_FWD, grid);
  int code = proj_errno(state->transform);
  if (code != 0 || out.lp.lam == HUGE_VAL || out.lp.phi == HUGE_VAL) {
    *error = "cannot be converted: " + proj_reason(state->context, code);
    return false;
  }
  *lon = out.lp.lam;
  *lat = out.lp.phi;
  return true;
}

bool to_lon_lat(const GeoTransformState* state, int32_t grid_x, int32_t grid_y,
                double* lon, double* lat, std::string* error) {
  // A gazetteer position names a kilometre square; its centre stands for
  // the parish.
  if (point_to_lon_lat(state, grid_x + 0.5, grid_y + 0.5, lon, lat, error)) {
    return true;
  }
  if (state->transform != nullptr) {
    *error = "grid position " + std::to_string(grid_x) + "," +
             std::to_string(grid_y) + " " + *error;
  }
  return false;
}

bool to_grid(const GeoTransformState* state, double lon, double lat,
             double* x_km, double* y_km, std::string* error) {
  if (state->transform == nullptr) {
    *error = "no grid conversion is open";
    return false;
  }
  proj_errno_reset(state->transform);
  PJ_COORD out =
      proj_trans(state->transform, PJ_INV, proj_coord(lon, lat, 0, 0));
  int code = proj_errno(state->transform);
  if (code != 0 || !std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) {
    *error =
        "cannot be placed on the grid: " + proj_reason(state->context, code);
    return false;
  }
  *x_km = out.xy.x / METRES_PER_KM;
  *y_km = out.xy.y / METRES_PER_KM;
  return true;
}

}  // namespace

extern "C" const GeoFunctions* velmoran_geo_functions() {
  static const GeoFunctions functions = {open_grid, release, to_lon_lat,
                                         point_to_lon_lat, to_grid};
  return &functions;
}
