#include "distance/radius_scan.h"

#include "gazetteer/grid_distance.h"

void scan_radius(GazetteerReader* reader, const Parish& centre, double radius,
                 const NearSink& sink) {
  scan_gazetteer(reader, [&](const Parish& parish) {
    if (!within_radius(parish, centre, radius)) return true;
    return sink(parish, grid_distance(parish, centre));
  });
}

long count_within_radius(GazetteerReader* reader, const Parish& centre,
                         double radius) {
  long count = 0;
  Parish position = {};
  // A read that fails here only makes the count short; the scan that
  // follows meets the failure itself and keeps it.
  const int earlier_error = reader->read_error;
  scan_batches(reader, [&](const char* bytes, long length) {
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      const char* record = bytes + offset;
      position.grid_known =
          decode_coordinate(record + GRID_X_OFFSET, &position.grid_x) &&
          decode_coordinate(record + GRID_Y_OFFSET, &position.grid_y);
      if (within_radius(position, centre, radius)) ++count;
    }
    return true;
  });
  reader->read_error = earlier_error;
  return count;
}
