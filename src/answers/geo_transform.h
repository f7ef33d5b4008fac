// Longitude and latitude of grid positions: turns a parish's national grid
// kilometre square into WGS84 degrees through the PROJ library, so that the
// answers of the tool can be placed on maps of other programs.
#pragma once

#include <cstdint>
#include <string>

// The default grid: the British National Grid.
constexpr const char* DEFAULT_GRID_CRS = "EPSG:27700";

// True for the default grid, given by its code or not at all.
inline bool is_default_grid(const std::string& grid) {
  return grid.empty() || grid == DEFAULT_GRID_CRS;
}

// PROJ's context and transformation, known only where PROJ is.
struct GeoTransformState;

// Where a grid is meant to be used, in degrees of longitude and latitude
// (west may exceed east for an area across the 180th meridian).
struct AreaOfUse {
  bool known = false;
  double west = 0;
  double south = 0;
  double east = 0;
  double north = 0;
};

// The area of use of the default grid, so that it needs no lookup.
constexpr AreaOfUse DEFAULT_GRID_AREA = {true, -9.01, 49.75, 2.01, 61.01};

// One open conversion from a projected grid to WGS84 longitude/latitude. It
// owns its PROJ context and transformation and releases them when destroyed.
struct GeoTransform {
  GeoTransformState* state = nullptr;
  std::string grid;  // as opened: "EPSG:27700"
  AreaOfUse area;

  GeoTransform() = default;
  ~GeoTransform();
  GeoTransform(const GeoTransform&) = delete;
  GeoTransform& operator=(const GeoTransform&) = delete;
};

// What a tool built without PROJ says of a grid and of the formats that
// carry longitude and latitude.
constexpr const char* BUILT_WITHOUT_PROJ =
    "this velmoran-gazetteer was built without PROJ";

// Why csv, json and geojson carry grid positions only in a build without
// PROJ: said by their note and on the tool's standard error.
constexpr const char* LON_LAT_MISSING =
    "no longitude and latitude, only grid positions: built without PROJ";

// False when the tool was built without PROJ: then no grid can be opened.
bool lon_lat_available();

enum class GridFault {
  none,
  malformed,      // not written EPSG:NNNN
  unknown_code,   // no such code in PROJ's database
  not_projected,  // geographic or other: no eastings and northings
  not_metres,     // eastings and northings in feet or other units
  unavailable,    // no PROJ, or PROJ cannot convert from it
};

// Prepares `geo` to convert from the grid `grid_crs` (EPSG:NNNN, such as
// "EPSG:27700", or "EPSG:29903" for the Irish Grid) to WGS84: a projected
// system whose eastings and northings are metres. On failure returns the
// fault with the reason in `error` (which does not repeat the grid's
// code); `geo` then converts nothing.
GridFault open_geo_transform(const std::string& grid_crs, GeoTransform* geo,
                             std::string* error);

// The longitude and latitude of the point `x_km`, `y_km` of the grid.
bool point_to_lon_lat(const GeoTransform& geo, double x_km, double y_km,
                      double* lon, double* lat, std::string* error);

// The grid position in kilometres (not rounded) of the longitude and
// latitude `lon`, `lat` in degrees: the inverse of the conversion above.
// Returns false with the reason in `error` when it cannot be converted.
bool lon_lat_to_grid(const GeoTransform& geo, double lon, double lat,
                     double* x_km, double* y_km, std::string* error);

// True when the longitude and latitude lie in `area`, or it is not known.
bool in_area(const AreaOfUse& area, double lon, double lat);

// The longitude and latitude, in degrees, of the centre of the kilometre
// square (`grid_x`, `grid_y`). Returns false with the reason in `error` when
// the position cannot be converted.
bool grid_to_lon_lat(const GeoTransform& geo, int32_t grid_x, int32_t grid_y,
                     double* lon, double* lat, std::string* error);
