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
  if (dx > radius) return false;
  double dy = std::fabs(static_cast<double>(
      static_cast<int64_t>(candidate.grid_y) - centre.grid_y));
  if (dy > radius) return false;
  return grid_distance(candidate, centre) <= radius;
}
