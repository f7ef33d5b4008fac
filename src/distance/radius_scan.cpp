#include "distance/radius_scan.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "distance/x_band.h"
#include "gazetteer/quiet_thread.h"
#include "gazetteer/record.h"

namespace {

// The test around (cx, cy) in the frame of the records' coordinates, read
// from the raw record: y only for a parish inside the radius's band of x.
// The test and the distance are those of within_radius and grid_distance
// (within_radius_of_point and distance_to_point), worked out here once.
struct RadiusTest {
  double cx;
  double cy;
  double radius;
  XBand band;

  bool within(const char* record, double* distance) const {
    int32_t x;
    if (!decode_coordinate(record + GRID_X_OFFSET, &x)) return false;
    double dx = std::fabs(x - cx);
    if (dx > radius) return false;
    int32_t y;
    if (!decode_coordinate(record + GRID_Y_OFFSET, &y)) return false;
    double dy = std::fabs(y - cy);
    if (dy > radius) return false;
    *distance = std::sqrt(dx * dx + dy * dy);
    return *distance <= radius;
  }

  // Hands `found` the offset and distance of each parish of the batch
  // within the radius: runs of records are first sifted on their raw x
  // fields, and only those that may lie in the band are tested whole.
  // False as soon as `found` returns false.
  template <typename Found>
  bool each_within(const char* bytes, long length, Found found) const {
    long count = length / RECORD_SIZE;
    for (long run = 0; run < count; run += X_BAND_RUN) {
      int in_run = static_cast<int>(std::min<long>(X_BAND_RUN, count - run));
      uint64_t maybe =
          x_band_candidates(bytes + run * RECORD_SIZE, in_run, band);
      for (; maybe != 0; maybe &= maybe - 1) {
        long offset = (run + std::countr_zero(maybe)) * RECORD_SIZE;
        double distance;
        if (within(bytes + offset, &distance) && !found(offset, distance)) {
          return false;
        }
      }
    }
    return true;
  }
};

// A parish that the second half found, kept as its record stands.
struct KeptMatch {
  char record[RECORD_SIZE];
  long index;  // from 0
  double distance;
};

// The second half's scan: what it found, how it ended, and where it
// stopped when its room ran out.
struct SecondHalf {
  std::vector<KeptMatch> kept;
  RangeRead read;
  long full_at = -1;  // the index of the first record it did not test
  std::atomic<bool> stop{false};
  std::unique_ptr<char[]> buffer;
};

// Scans the records from `first` (to the end of the file), handing every
// parish within the radius to `sink`.
ReadResult scan_from(GazetteerReader* reader, const RadiusTest& test,
                     long first, const NearSink& sink) {
  Parish working;
  return scan_record_range(
             reader, first, -1, nullptr,
             [&](const char* bytes, long length, long first_record) {
               return test.each_within(
                   bytes, length, [&](long offset, double distance) {
                     decode_record(bytes + offset, &working);
                     working.record = first_record + offset / RECORD_SIZE + 1;
                     return sink(working, distance);
                   });
             })
      .read;
}

// Scans the second half of the file, from `first`, keeping what it finds.
void scan_second_half(GazetteerReader* reader, const RadiusTest& test,
                      long first, SecondHalf* half) {
  half->read = scan_record_range(
      reader, first, -1, half->buffer.get(),
      [&](const char* bytes, long length, long first_record) {
        if (half->stop.load(std::memory_order_relaxed)) return false;
        return test.each_within(
            bytes, length, [&](long offset, double distance) {
              long index = first_record + offset / RECORD_SIZE;
              if (half->kept.size() == RADIUS_KEPT_MATCHES) {
                half->full_at = index;
                return false;
              }
              KeptMatch& match = half->kept.emplace_back();
              std::memcpy(match.record, bytes + offset, RECORD_SIZE);
              match.index = index;
              match.distance = distance;
              return true;
            });
      });
}

// The scan in two halves at once. Returns false, with nothing scanned,
// when the second thread or its room cannot be had.
bool scan_in_halves(GazetteerReader* reader, const RadiusTest& test,
                    const NearSink& sink, ReadResult* result) {
  SecondHalf second;
  second.buffer.reset(new (std::nothrow) char[READ_BATCH_BYTES]);
  if (!second.buffer) return false;
  try {
    second.kept.reserve(RADIUS_KEPT_MATCHES);
  } catch (const std::bad_alloc&) {
    return false;
  }
  long middle = reader->record_count() / 2;
  std::thread thread;
  if (!start_quiet_thread(
          &thread, [&] { scan_second_half(reader, test, middle, &second); })) {
    return false;
  }
  Parish working;
  bool stopped = false;
  RangeRead first = scan_record_range(
      reader, 0, middle, nullptr,
      [&](const char* bytes, long length, long first_record) {
        return test.each_within(
            bytes, length, [&](long offset, double distance) {
              decode_record(bytes + offset, &working);
              working.record = first_record + offset / RECORD_SIZE + 1;
              stopped = !sink(working, distance);
              return !stopped;
            });
      });
  if (stopped || !first.reached_end) {
    // The scan ends in the first half, as a scan in one pass would.
    second.stop.store(true, std::memory_order_relaxed);
    thread.join();
    *result = first.read;
    return true;
  }
  thread.join();
  for (const KeptMatch& match : second.kept) {
    decode_record(match.record, &working);
    working.record = match.index + 1;
    if (!sink(working, match.distance)) {
      *result = ReadResult{};
      return true;
    }
  }
  *result = second.full_at >= 0 ? scan_from(reader, test, second.full_at, sink)
                                : second.read.read;
  return true;
}

ReadResult scan_around(GazetteerReader* reader, bool centre_known, double cx,
                       double cy, double radius, const NearSink& sink) {
  RadiusTest test{cx, cy, radius, x_band(cx, radius)};
  // No parish lies within any radius of a centre without a position; the
  // file is still read to its end, as every scan reads it.
  if (!centre_known) {
    return scan_batches(reader, [](const char*, long) { return true; });
  }
  ReadResult result;
  if (reader->record_count() >= RADIUS_SPLIT_RECORDS &&
      scan_in_halves(reader, test, sink, &result)) {
    return result;
  }
  return scan_from(reader, test, 0, sink);
}

}  // namespace

ReadResult scan_radius(GazetteerReader* reader, const Parish& centre,
                       double radius, const NearSink& sink) {
  // Whole kilometres as doubles: the differences are exact.
  return scan_around(reader, centre.grid_known, centre.grid_x, centre.grid_y,
                     radius, sink);
}

ReadResult scan_radius_around(GazetteerReader* reader, GridPoint point,
                              double radius, const NearSink& sink) {
  // Each parish stands at the centre of its square: measuring from the
  // point is measuring from half a square south-west of it to the records'
  // own coordinates.
  return scan_around(reader, true, point.x_km - SQUARE_CENTRE_KM,
                     point.y_km - SQUARE_CENTRE_KM, radius, sink);
}
