#include "distance/radius_scan.h"

#include <cmath>
#include <cstdint>

#include "gazetteer/record.h"

ReadResult scan_radius(GazetteerReader* reader, const Parish& centre,
                       double radius, const NearSink& sink) {
  // The coordinates are read from the raw record first, y only for a parish
  // inside the radius's band of x: only a parish within the radius is
  // decoded whole. The test and the distance are those of within_radius and
  // grid_distance, worked out here once.
  const int64_t cx = centre.grid_x;
  const int64_t cy = centre.grid_y;
  Parish working;
  return scan_batches(reader, [&](const char* bytes, long length) {
    // No parish lies within any radius of a centre without a position; the
    // file is still read to its end, as every scan reads it.
    if (!centre.grid_known) return true;
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      const char* record = bytes + offset;
      int32_t x;
      if (!decode_coordinate(record + GRID_X_OFFSET, &x)) continue;
      double dx = std::fabs(static_cast<double>(x - cx));
      if (dx > radius) continue;
      int32_t y;
      if (!decode_coordinate(record + GRID_Y_OFFSET, &y)) continue;
      double dy = std::fabs(static_cast<double>(y - cy));
      if (dy > radius) continue;
      double distance = std::sqrt(dx * dx + dy * dy);
      if (!(distance <= radius)) continue;
      decode_record(record, &working);
      if (!sink(working, distance)) return false;
    }
    return true;
  });
}
