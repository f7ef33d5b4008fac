#include "answers/geo_transform.h"

#include <proj.h>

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

bool open_geo_transform(const std::string& grid_crs, GeoTransform* geo,
                        std::string* error) {
  if (geo->state == nullptr) geo->state = new GeoTransformState;
  GeoTransformState* state = geo->state;
  state->context = proj_context_create();
  if (state->context == nullptr) {
    *error = "cannot start the PROJ library";
    return false;
  }
  // Failures come back as error codes and are reported by the caller with
  // the grid that caused them; PROJ's own log lines would only repeat them.
  proj_log_level(state->context, PJ_LOG_NONE);
  // Only a projected system has eastings and northings in metres; a
  // geographic one would take kilometres for degrees without a word.
  PJ* grid = proj_create(state->context, grid_crs.c_str());
  bool projected =
      grid != nullptr && proj_get_type(grid) == PJ_TYPE_PROJECTED_CRS;
  if (grid != nullptr) proj_destroy(grid);
  if (!projected) {
    *error = "grid '" + grid_crs + "' is not a projected coordinate system";
    return false;
  }
  PJ* raw = proj_create_crs_to_crs(state->context, grid_crs.c_str(),
                                   "EPSG:4326", nullptr);
  // EPSG:4326 has latitude first; the normalised form takes easting,
  // northing and gives longitude, latitude, as maps and GeoJSON expect.
  if (raw != nullptr) {
    state->transform = proj_normalize_for_visualization(state->context, raw);
    proj_destroy(raw);
  }
  if (state->transform == nullptr) {
    *error = "cannot convert from grid '" + grid_crs +
             "' to longitude and latitude: " +
             proj_reason(state->context, proj_context_errno(state->context));
    return false;
  }
  return true;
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
