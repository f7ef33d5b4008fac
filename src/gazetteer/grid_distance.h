// The geometry of the national grid: the straight-line distance between two
// parishes and the test whether one lies within a radius of another, or of
// a point of the grid. All distances are kilometres.
#pragma once

#include "gazetteer/parish.h"

// Distance in kilometres; the same either way round, 0 for a parish and
// itself.
double grid_distance(const Parish& a, const Parish& b);

// Whether `candidate` lies within `radius` km of `centre` (inclusive);
// never when either grid position is unknown. The square pre-test spares
// the square root for parishes far outside.
bool within_radius(const Parish& candidate, const Parish& centre,
                   double radius);

// Where in its kilometre square a parish stands against a point: at the
// centre, as on a map.
constexpr double SQUARE_CENTRE_KM = 0.5;

// A point of the grid in kilometres, not bound to whole kilometres: the
// centre of the square that a map reference names, say.
struct GridPoint {
  double x_km = 0;
  double y_km = 0;
};

// Distance in kilometres from the centre of the parish's kilometre square
// (grid_x + 0.5, grid_y + 0.5) to `point`.
double distance_to_point(const Parish& parish, GridPoint point);

// Whether `candidate` lies within `radius` km of `point` (inclusive); never
// when its position is unknown. The same square pre-test as above.
bool within_radius_of_point(const Parish& candidate, GridPoint point,
                            double radius);
