#include "distance/radius_scan.h"

#include "gazetteer/grid_distance.h"
#include "gazetteer/record.h"

ReadResult scan_radius(GazetteerReader* reader, const Parish& centre,
                       double radius, const NearSink& sink) {
  // The coordinates are read from the raw record first: only a parish within
  // the radius is decoded whole.
  Parish position = {};
  Parish working;
  return scan_batches(reader, [&](const char* bytes, long length) {
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      const char* record = bytes + offset;
      position.grid_known =
          decode_coordinate(record + GRID_X_OFFSET, &position.grid_x) &&
          decode_coordinate(record + GRID_Y_OFFSET, &position.grid_y);
      if (!within_radius(position, centre, radius)) continue;
      decode_record(record, &working);
      if (!sink(working, grid_distance(working, centre))) return false;
    }
    return true;
  });
}
