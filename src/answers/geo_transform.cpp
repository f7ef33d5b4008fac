#include "answers/geo_transform.h"

#include <proj.h>
#include <strings.h>

#include <cmath>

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

}  // namespace

GeoTransform::~GeoTransform() {
  if (state == nullptr) return;
  if (state->transform != nullptr) proj_destroy(state->transform);
  if (state->context != nullptr) proj_context_destroy(state->context);
  delete state;
}

bool lon_lat_available() { return true; }

namespace {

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

}  // namespace

GridFault open_geo_transform(const std::string& grid_crs, GeoTransform* geo,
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
  if (state->transform == nullptr) {
    return fault(
        GridFault::unavailable,
        "cannot convert from it to longitude and latitude: " +
            proj_reason(state->context, proj_context_errno(state->context)),
        error);
  }
  geo->grid = "EPSG:" + code;
  geo->area = area;
  return GridFault::none;
}

bool in_area(const AreaOfUse& area, double lon, double lat) {
  if (!area.known) return true;
  if (lat < area.south || lat > area.north) return false;
  if (area.west <= area.east) return lon >= area.west && lon <= area.east;
  return lon >= area.west || lon <= area.east;  // across the 180th meridian
}

bool grid_to_lon_lat(const GeoTransform& geo, int32_t grid_x, int32_t grid_y,
                     double* lon, double* lat, std::string* error) {
  if (geo.state == nullptr || geo.state->transform == nullptr) {
    *error = "no grid conversion is open";
    return false;
  }
  // A gazetteer position names a kilometre square; its centre stands for
  // the parish.
  PJ_COORD grid = proj_coord(grid_x * METRES_PER_KM + METRES_PER_KM / 2,
                             grid_y * METRES_PER_KM + METRES_PER_KM / 2, 0, 0);
  proj_errno_reset(geo.state->transform);
  PJ_COORD out = proj_trans(geo.state->transform, PJ_FWD, grid);
  int code = proj_errno(geo.state->transform);
  if (code != 0 || out.lp.lam == HUGE_VAL || out.lp.phi == HUGE_VAL) {
    *error = "grid position " + std::to_string(grid_x) + "," +
             std::to_string(grid_y) +
             " cannot be converted: " + proj_reason(geo.state->context, code);
    return false;
  }
  *lon = out.lp.lam;
  *lat = out.lp.phi;
  return true;
}
