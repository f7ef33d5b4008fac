/*
 * Forwards grid conversions to the PROJ module, which is loaded on the first call that needs it.
 * Opening a transform fetches the module's function table and lets it fill in the caller's
 * GeoTransform; conversions and the destructor later hand that object's state back through the
 * same table. A null state stops them before the table is asked for.
 */
#include "answers/geo_transform.h"

#include "answers/geo_module.h"
#include "files/loaded_module.h"

namespace {

// The module's functions, or null with the reason in `error`. Loaded once.
const GeoFunctions* geo_functions(std::string* error) {
  // Static like the table, because a failed load is not tried again and later callers need the
  // same reason. It stands first so that it exists when the lambda writes to it.
  static std::string load_error;
  static const GeoFunctions* functions = [] {
    std::string tried;
    void* module = open_module(GEO_MODULE_NAME, &tried);
    if (module == nullptr) {
      load_error = "cannot load the PROJ module: " + tried;
      return static_cast<const GeoFunctions*>(nullptr);
    }
    // The cast must match velmoran_geo_functions as geo_module.h declares it, since the compiler
    // cannot check a symbol found by name.
    auto entry = reinterpret_cast<const GeoFunctions* (*)()>(
        module_symbol(module, GEO_MODULE_SYMBOL));
    if (entry == nullptr) {
      load_error = std::string("the PROJ module lacks its functions: ") +
                   GEO_MODULE_NAME;
      return static_cast<const GeoFunctions*>(nullptr);
    }
    return entry();
  }();
  if (functions == nullptr) *error = load_error;
  return functions;
}

}  // namespace

GeoTransform::~GeoTransform() {
  // Destroying a transform that was never opened must not load the module.
  if (state == nullptr) return;
  std::string unused;
  // A state exists only where the module gave it.
  geo_functions(&unused)->release(state);
}

bool lon_lat_available() { return true; }

GridFault open_geo_transform(const std::string& grid_crs, GeoTransform* geo,
                             std::string* error) {
  const GeoFunctions* functions = geo_functions(error);
  if (functions == nullptr) return GridFault::unavailable;
  return functions->open(grid_crs, geo, error);
}

bool in_area(const AreaOfUse& area, double lon, double lat) {
  if (!area.known) return true;
  if (lat < area.south || lat > area.north) return false;
  // The edges count as inside. An area from 170 to -170 skips this line: 175 passes the first half
  // of the next test, -175 the second, and 0 neither.
  if (area.west <= area.east) return lon >= area.west && lon <= area.east;
  return lon >= area.west || lon <= area.east;  // across the 180th meridian
}

bool grid_to_lon_lat(const GeoTransform& geo, int32_t grid_x, int32_t grid_y,
                     double* lon, double* lat, std::string* error) {
  if (geo.state == nullptr) {
    *error = "no grid conversion is open";
    return false;
  }
  // A state comes only from a loaded module, so the table is not null here and `error` is left to
  // the conversion.
  std::string unused;
  return geo_functions(&unused)->to_lon_lat(geo.state, grid_x, grid_y, lon, lat,
                                            error);
}

bool point_to_lon_lat(const GeoTransform& geo, double x_km, double y_km,
                      double* lon, double* lat, std::string* error) {
  if (geo.state == nullptr) {
    *error = "no grid conversion is open";
    return false;
  }
  std::string unused;
  return geo_functions(&unused)->point_to_lon_lat(geo.state, x_km, y_km, lon,
                                                  lat, error);
}

bool lon_lat_to_grid(const GeoTransform& geo, double lon, double lat,
                     double* x_km, double* y_km, std::string* error) {
  if (geo.state == nullptr) {
    *error = "no grid conversion is open";
    return false;
  }
  std::string unused;
  return geo_functions(&unused)->to_grid(geo.state, lon, lat, x_km, y_km,
                                         error);
}
