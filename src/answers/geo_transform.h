// Longitude and latitude of grid positions: turns a parish's national grid
// kilometre square into WGS84 degrees through the PROJ library, so that the
// answers of the tool can be placed on maps of other programs.
#pragma once

#include <cstdint>
#include <string>

// The default grid: the British National Grid.
constexpr const char* DEFAULT_GRID_CRS = "EPSG:27700";

// PROJ's context and transformation, known only where PROJ is.
struct GeoTransformState;

// One open conversion from a projected grid to WGS84 longitude/latitude. It
// owns its PROJ context and transformation and releases them when destroyed.
struct GeoTransform {
  GeoTransformState* state = nullptr;

  GeoTransform() = default;
  ~GeoTransform();
  GeoTransform(const GeoTransform&) = delete;
  GeoTransform& operator=(const GeoTransform&) = delete;
};

// False when the tool was built without PROJ: then no grid can be opened.
bool lon_lat_available();

// Prepares `geo` to convert from the grid `grid_crs` (such as "EPSG:27700",
// or "EPSG:29903" for the Irish Grid) to WGS84. On failure returns false
// with the reason in `error`; `geo` then converts nothing.
bool open_geo_transform(const std::string& grid_crs, GeoTransform* geo,
                        std::string* error);

// The longitude and latitude, in degrees, of the centre of the kilometre
// square (`grid_x`, `grid_y`). Returns false with the reason in `error` when
// the position cannot be converted.
bool grid_to_lon_lat(const GeoTransform& geo, int32_t grid_x, int32_t grid_y,
                     double* lon, double* lat, std::string* error);
