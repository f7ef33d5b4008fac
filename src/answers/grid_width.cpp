#include "answers/grid_width.h"

#include <algorithm>
#include <cmath>

#include "answers/answer_values.h"
#include "answers/geo_transform.h"

namespace {

// The coordinates that a record can hold run from -999 to 9999 km.
constexpr double RECORD_SPAN_KM = 9999 + 999;

// Points along each edge of an area of use: enough to follow a grid's
// curved edges to well within the hundred km that the width is rounded to.
constexpr int EDGE_POINTS = 32;

}  // namespace

bool grid_width_km(const std::string& grid, double* km, std::string* error) {
  if (is_default_grid(grid)) {
    *km = DEFAULT_GRID_WIDTH_KM;
    return true;
  }
  GeoTransform geo;
  std::string reason;
  if (open_geo_transform(grid, &geo, &reason) != GridFault::none) {
    *error = "--grid " + quoted(grid) + ": " + reason;
    return false;
  }
  double left = HUGE_VAL, right = -HUGE_VAL;
  double bottom = HUGE_VAL, top = -HUGE_VAL;
  if (geo.area.known) {
    const AreaOfUse& area = geo.area;
    // An area across the 180th meridian runs on east of it.
    double east = area.east < area.west ? area.east + 360 : area.east;
    auto take = [&](double lon, double lat) {
      if (lon > 180) lon -= 360;
      double x = 0, y = 0;
      std::string unused;
      if (!lon_lat_to_grid(geo, lon, lat, &x, &y, &unused) ||
          !std::isfinite(x) || !std::isfinite(y)) {
        return;
      }
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
    };
    for (int i = 0; i <= EDGE_POINTS; ++i) {
      double along = static_cast<double>(i) / EDGE_POINTS;
      double lon = area.west + (east - area.west) * along;
      double lat = area.south + (area.north - area.south) * along;
      take(lon, area.south);
      take(lon, area.north);
      take(area.west, lat);
      take(east, lat);
    }
  }
  double diagonal = left <= right ? std::hypot(right - left, top - bottom)
                                  : std::hypot(RECORD_SPAN_KM, RECORD_SPAN_KM);
  *km = std::ceil(diagonal / 100) * 100;
  return true;
}
