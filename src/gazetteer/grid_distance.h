// The geometry of the national grid: the straight-line distance between two
// parishes and the test whether one lies within a radius of another. All
// distances are kilometres.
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
