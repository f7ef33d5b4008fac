/*
 * Works out straight-line distances by Pythagoras, from a parish to another parish or to a free
 * point of the grid. Both radius tests refuse an unknown position, then compare each axis alone,
 * and take the square root last. The two distance functions do not look at grid_known, so a caller
 * that uses them directly must.
 */
#include "gazetteer/grid_distance.h"

#include <cmath>

double grid_distance(const Parish& a, const Parish& b) {
  // Differences in 64 bits: coordinates of any sign never overflow.
  double dx =
      std::fabs(static_cast<double>(static_cast<int64_t>(a.grid_x) - b.grid_x));
  double dy =
      std::fabs(static_cast<double>(static_cast<int64_t>(a.grid_y) - b.grid_y));
  return std::sqrt(dx * dx + dy * dy);
}

bool within_radius(const Parish& candidate, const Parish& centre,
                   double radius) {
  if (!candidate.grid_known || !centre.grid_known) return false;
  double dx = std::fabs(static_cast<double>(
      static_cast<int64_t>(candidate.grid_x) - centre.grid_x));
  // The distance is never less than its part along one axis: with a radius of 5, a dx of 6 settles
  // the answer whatever dy is.
  if (dx > radius) return false;
  double dy = std::fabs(static_cast<double>(
      static_cast<int64_t>(candidate.grid_y) - centre.grid_y));
  if (dy > radius) return false;
  return grid_distance(candidate, centre) <= radius;
}

namespace {

double x_offset(const Parish& parish, GridPoint point) {
  return std::fabs(parish.grid_x + SQUARE_CENTRE_KM - point.x_km);
}

double y_offset(const Parish& parish, GridPoint point) {
  return std::fabs(parish.grid_y + SQUARE_CENTRE_KM - point.y_km);
}

}  // namespace

double distance_to_point(const Parish& parish, GridPoint point) {
  double dx = x_offset(parish, point);
  double dy = y_offset(parish, point);
  return std::sqrt(dx * dx + dy * dy);
}

bool within_radius_of_point(const Parish& candidate, GridPoint point,
                            double radius) {
  if (!candidate.grid_known) return false;
  if (x_offset(candidate, point) > radius) return false;
  if (y_offset(candidate, point) > radius) return false;
  return distance_to_point(candidate, point) <= radius;
}
