#include "distance/radius_scan.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "distance/x_band.h"
#include "gazetteer/record.h"

namespace {

// The scan around (cx, cy) in the frame of the records' coordinates. Runs
// of records are first sifted on their raw x fields (x_band); in the rest
// the coordinates are read from the raw record, y only for a parish inside
// the radius's band of x: only a parish within the radius is decoded
// whole. The test and the distance are those of within_radius and
// grid_distance (within_radius_of_point and distance_to_point), worked out
// here once.
ReadResult scan_around(GazetteerReader* reader, bool centre_known, double cx,
                       double cy, double radius, const NearSink& sink,
                       const RecordCheck& check) {
  Parish working;
  auto passes = [&](const char* record, long offset) {
    return !check || check(record, record_number(*reader, offset) - 1);
  };
  // The full test of one record; false when the sink or the check stops
  // the scan.
  auto test = [&](const char* record, long offset) {
    int32_t x;
    if (!decode_coordinate(record + GRID_X_OFFSET, &x)) {
      return passes(record, offset);
    }
    double dx = std::fabs(x - cx);
    if (dx > radius) return true;
    int32_t y;
    if (!decode_coordinate(record + GRID_Y_OFFSET, &y)) {
      return passes(record, offset);
    }
    double dy = std::fabs(y - cy);
    if (dy > radius) return true;
    double distance = std::sqrt(dx * dx + dy * dy);
    if (!(distance <= radius)) return true;
    if (!passes(record, offset)) return false;
    decode_record(record, &working);
    working.record = record_number(*reader, offset);
    return sink(working, distance);
  };
  XBand band = x_band(cx, radius);
  return scan_batches(reader, [&](const char* bytes, long length) {
    // No parish lies within any radius of a centre without a position; the
    // file is still read to its end, as every scan reads it.
    if (!centre_known) return true;
    long count = length / RECORD_SIZE;
    for (long run = 0; run < count; run += X_BAND_RUN) {
      int in_run = static_cast<int>(std::min<long>(X_BAND_RUN, count - run));
      uint64_t maybe =
          x_band_candidates(bytes + run * RECORD_SIZE, in_run, band);
      for (; maybe != 0; maybe &= maybe - 1) {
        long offset = (run + std::countr_zero(maybe)) * RECORD_SIZE;
        if (!test(bytes + offset, offset)) return false;
      }
    }
    return true;
  });
}

}  // namespace

ReadResult scan_radius(GazetteerReader* reader, const Parish& centre,
                       double radius, const NearSink& sink,
                       const RecordCheck& check) {
  // Whole kilometres as doubles: the differences are exact.
  return scan_around(reader, centre.grid_known, centre.grid_x, centre.grid_y,
                     radius, sink, check);
}

ReadResult scan_radius_around(GazetteerReader* reader, GridPoint point,
                              double radius, const NearSink& sink,
                              const RecordCheck& check) {
  // Each parish stands at the centre of its square: measuring from the
  // point is measuring from half a square south-west of it to the records'
  // own coordinates.
  return scan_around(reader, true, point.x_km - SQUARE_CENTRE_KM,
                     point.y_km - SQUARE_CENTRE_KM, radius, sink, check);
}
