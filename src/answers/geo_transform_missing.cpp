// The grid conversion of a tool built without PROJ: no grid can be opened,
// and the formats that carry longitude and latitude say why.
#include "answers/geo_transform.h"

struct GeoTransformState {};

GeoTransform::~GeoTransform() { delete state; }

bool lon_lat_available() { return false; }

GridFault open_geo_transform(const std::string&, GeoTransform*,
                             std::string* error) {
  *error = BUILT_WITHOUT_PROJ;
  return GridFault::unavailable;
}

bool in_area(const AreaOfUse&, double, double) { return true; }

bool grid_to_lon_lat(const GeoTransform&, int32_t, int32_t, double*, double*,
                     std::string* error) {
  *error = BUILT_WITHOUT_PROJ;
  return false;
}

bool lon_lat_to_grid(const GeoTransform&, double, double, double*, double*,
                     std::string* error) {
  *error = BUILT_WITHOUT_PROJ;
  return false;
}

bool point_to_lon_lat(const GeoTransform&, double, double, double*, double*,
                      std::string* error) {
  *error = BUILT_WITHOUT_PROJ;
  return false;
}
