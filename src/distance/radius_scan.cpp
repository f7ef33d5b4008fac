#include "distance/radius_scan.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "distance/x_band.h"
#include "gazetteer/quiet_thread.h"
#include "gazetteer/record.h"
#include "gazetteer/refusable_room.h"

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

// Up to `most` parts of at least RADIUS_PART_RECORDS each; one for a
// short file.
int scan_parts(long records, int most) {
  return static_cast<int>(
      std::max<long>(1, std::min<long>(most, records / RADIUS_PART_RECORDS)));
}

// One part for each processor the scan may run on, up to RADIUS_MOST_PARTS.
int processor_parts() {
  return static_cast<int>(
      std::min<long>(RADIUS_MOST_PARTS, usable_processors()));
}

// A parish that a later part found, decoded on that part's thread.
struct KeptMatch {
  Parish parish;
  double distance;
};

// A part of the file after the first, scanned on a thread of its own: what
// it found, how it ended, and where it stopped when its room ran out.
struct LaterPart {
  long first = 0;
  long end = -1;                                  // -1: to the end of the file
  std::unique_ptr<KeptMatch[], FreeMemory> kept;  // RADIUS_KEPT_MATCHES
  size_t kept_count = 0;
  RangeRead read;
  long full_at = -1;  // the index of the first record it did not test
  std::atomic<bool> stop{false};
  std::unique_ptr<char[], FreeMemory> buffer;  // READ_BATCH_BYTES
  std::thread thread;
};

// Scans the records from `first` up to `end` (-1: the end of the file),
// handing every parish within the radius to `sink`; `stopped` says
// whether the sink stopped it.
RangeRead scan_part(GazetteerReader* reader, const RadiusTest& test, long first,
                    long end, const NearSink& sink, bool* stopped) {
  Parish working;
  *stopped = false;
  return scan_record_range(
      reader, first, end, nullptr,
      [&](const char* bytes, long length, long first_record) {
        return test.each_within(
            bytes, length, [&](long offset, double distance) {
              decode_record(bytes + offset, &working);
              working.record = first_record + offset / RECORD_SIZE + 1;
              *stopped = !sink(working, distance);
              return !*stopped;
            });
      });
}

// A later part's scan, on its own thread: keeps what it finds.
void scan_later_part(GazetteerReader* reader, const RadiusTest& test,
                     LaterPart* part) {
  part->read = scan_record_range(
      reader, part->first, part->end, part->buffer.get(),
      [&](const char* bytes, long length, long first_record) {
        if (part->stop.load(std::memory_order_relaxed)) return false;
        return test.each_within(
            bytes, length, [&](long offset, double distance) {
              long index = first_record + offset / RECORD_SIZE;
              if (part->kept_count == RADIUS_KEPT_MATCHES) {
                part->full_at = index;
                return false;
              }
              KeptMatch& match = part->kept[part->kept_count++];
              decode_record(bytes + offset, &match.parish);
              match.parish.record = index + 1;
              match.distance = distance;
              return true;
            });
      });
}

// Hands on what a later part found, then scans on from where its room ran
// out. False when the scan ends here: the sink stopped it, or the part
// ended before its end (a failed read, or a file cut short).
bool hand_on_part(GazetteerReader* reader, const RadiusTest& test,
                  LaterPart* part, const NearSink& sink, ReadResult* result) {
  part->thread.join();
  for (size_t i = 0; i < part->kept_count; ++i) {
    const KeptMatch& match = part->kept[i];
    if (!sink(match.parish, match.distance)) {
      *result = ReadResult{};
      return false;
    }
  }
  // Its room goes back before the list grows on.
  part->kept.reset();
  RangeRead read = part->read;
  bool stopped = false;
  if (part->full_at >= 0) {
    read = scan_part(reader, test, part->full_at, part->end, sink, &stopped);
  }
  *result = read.read;
  return !stopped && read.reached_end;
}

// The scan in parts at once: the first on the calling thread, each later
// one on a thread of its own. Returns false, with nothing scanned, when
// the threads or their room cannot be had.
bool scan_in_parts(GazetteerReader* reader, const RadiusTest& test, int parts,
                   const NearSink& sink, ReadResult* result) {
  long records = reader->record_count();
  std::vector<LaterPart> later(static_cast<size_t>(parts - 1));
  for (size_t i = 0; i < later.size(); ++i) {
    LaterPart& part = later[i];
    part.first = records * static_cast<long>(i + 1) / parts;
    part.end =
        i + 1 == later.size() ? -1 : records * static_cast<long>(i + 2) / parts;
    part.buffer = room_for<char>(READ_BATCH_BYTES);
    part.kept = room_for<KeptMatch>(RADIUS_KEPT_MATCHES);
    if (!part.buffer || !part.kept) return false;
  }
  size_t started = 0;
  for (; started < later.size(); ++started) {
    LaterPart* part = &later[started];
    if (!start_quiet_thread(&part->thread, [reader, &test, part] {
          scan_later_part(reader, test, part);
        })) {
      break;
    }
  }
  auto stop_and_join = [&](size_t from) {
    for (size_t i = from; i < started; ++i) {
      later[i].stop.store(true, std::memory_order_relaxed);
    }
    for (size_t i = from; i < started; ++i) later[i].thread.join();
  };
  if (started < later.size()) {
    stop_and_join(0);
    return false;
  }
  bool stopped = false;
  RangeRead first = scan_part(reader, test, 0, later[0].first, sink, &stopped);
  *result = first.read;
  if (stopped || !first.reached_end) {
    // The scan ends in the first part, as a scan in one pass would.
    stop_and_join(0);
    return true;
  }
  for (size_t i = 0; i < later.size(); ++i) {
    if (!hand_on_part(reader, test, &later[i], sink, result)) {
      stop_and_join(i + 1);
      return true;
    }
  }
  return true;
}

ReadResult scan_around(GazetteerReader* reader, bool centre_known, double cx,
                       double cy, double radius, int most_parts,
                       const NearSink& sink) {
  RadiusTest test{cx, cy, radius, x_band(cx, radius)};
  // No parish lies within any radius of a centre without a position; the
  // file is still read to its end, as every scan reads it.
  if (!centre_known) {
    return scan_batches(reader, [](const char*, long) { return true; });
  }
  ReadResult result;
  int parts = scan_parts(reader->record_count(), most_parts);
  if (parts > 1 && scan_in_parts(reader, test, parts, sink, &result)) {
    return result;
  }
  bool stopped;
  return scan_part(reader, test, 0, -1, sink, &stopped).read;
}

}  // namespace

ReadResult scan_radius(GazetteerReader* reader, const Parish& centre,
                       double radius, const NearSink& sink) {
  return scan_radius_in_parts(reader, centre, radius, processor_parts(), sink);
}

ReadResult scan_radius_in_parts(GazetteerReader* reader, const Parish& centre,
                                double radius, int most_parts,
                                const NearSink& sink) {
  // Whole kilometres as doubles: the differences are exact.
  return scan_around(reader, centre.grid_known, centre.grid_x, centre.grid_y,
                     radius, most_parts, sink);
}

ReadResult scan_radius_around(GazetteerReader* reader, GridPoint point,
                              double radius, const NearSink& sink) {
  // Each parish stands at the centre of its square: measuring from the
  // point is measuring from half a square south-west of it to the records'
  // own coordinates.
  return scan_around(reader, true, point.x_km - SQUARE_CENTRE_KM,
                     point.y_km - SQUARE_CENTRE_KM, radius, processor_parts(),
                     sink);
}
