#include "distance/radius_scan.h"

#include "gazetteer/grid_distance.h"

void scan_radius(GazetteerReader* reader, const Parish& centre, double radius,
                 const NearSink& sink) {
  scan_gazetteer(reader, [&](const Parish& parish) {
    if (!within_radius(parish, centre, radius)) return true;
    return sink(parish, grid_distance(parish, centre));
  });
}
