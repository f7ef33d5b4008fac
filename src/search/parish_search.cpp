#include "search/parish_search.h"

#include <cstring>
#include <vector>

#include "search/byte_search.h"
#include "search/soundex.h"

namespace {

// Record `index` read into `parish`, its bytes shown to `check` first when
// there is one: not whole, with `refused` set, when the check refuses it.
RecordRead read_checked(GazetteerReader* reader, long index, Parish* parish,
                        const RecordCheck& check, bool* refused) {
  if (!check) return read_record(reader, index, parish);
  char record[RECORD_SIZE];
  RecordRead read = read_record_bytes(reader, index, record);
  if (!read.whole) return read;
  if (!check(record, index)) {
    *refused = true;
    return RecordRead{};
  }
  decode_record(record, parish);
  parish->record = index + 1;
  return read;
}

// The last record that the binary search probed, when its read succeeded.
struct Probe {
  long index = -1;
  bool read = false;
  bool refused = false;  // by the check: the search ends there
  Parish parish;
  ReadResult result;
};

Probe bisect(GazetteerReader* reader, MatchFn matcher, const char* query,
             const RecordCheck& check) {
  Probe probe;
  long low = 0;
  long high = reader->record_count() - 1;
  while (low <= high) {
    long mid = low + (high - low) / 2;
    probe.index = mid;
    RecordRead read =
        read_checked(reader, mid, &probe.parish, check, &probe.refused);
    probe.read = read.whole;
    probe.result.error = read.error;
    if (!probe.read) break;
    int r = matcher(probe.parish.name, query);
    if (r == 0) break;
    if (r > 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return probe;
}

}  // namespace

ReadResult bisect_gazetteer(GazetteerReader* reader, MatchFn matcher,
                            const char* query, long* landed) {
  Probe probe = bisect(reader, matcher, query, {});
  *landed = probe.index;
  return probe.result;
}

ReadResult collect_matching_run(GazetteerReader* reader, const char* query,
                                MatchFn matcher, long start,
                                const MatchSink& sink,
                                const Parish* start_record,
                                const RecordCheck& check) {
  ReadResult result;
  if (start < 0 || start >= reader->record_count()) return result;
  const long last = reader->record_count() - 1;
  Parish working;
  bool refused = false;
  // A read that fails, or that the check refuses, ends the walk as a record
  // that does not match does.
  auto matches = [&](long index) {
    if (refused) return false;
    RecordRead read = read_checked(reader, index, &working, check, &refused);
    if (read.error != 0 && result.ok()) result.error = read.error;
    return read.whole && matcher(working.name, query) == 0;
  };
  bool matched;
  if (start_record != nullptr) {
    working = *start_record;
    matched = matcher(working.name, query) == 0;
  } else {
    matched = matches(start);
  }
  // Walk down to the first record of the run, keeping the matches met on the
  // way so that the walk up does not read them again.
  std::vector<Parish> below;
  long i = start;
  if (matched) below.push_back(working);
  while (matched && i > 0) {
    --i;
    matched = matches(i);
    if (matched) below.push_back(working);
  }
  if (!below.empty()) {
    for (auto it = below.rbegin(); it != below.rend(); ++it) sink(*it);
    i = start;
  } else {
    // The last probe did not match: the run, if any, begins above it.
    if (i >= last) return result;
    ++i;
    if (matches(i)) sink(working);
  }
  while (i < last && !refused) {
    ++i;
    if (!matches(i)) break;
    sink(working);
  }
  return result;
}

namespace {

// The substring search looks for the query in the raw bytes of each batch
// and decodes only the records where it lies wholly inside the name field;
// the matcher of the decoded record then decides.
ReadResult scan_for_substring(GazetteerReader* reader, const char* query,
                              const MatchSink& sink, const RecordCheck& check) {
  const size_t n = std::strlen(query);
  const size_t record = static_cast<size_t>(RECORD_SIZE);
  Parish working;
  return scan_batches(reader, [&](const char* bytes, long length) {
    const size_t size = static_cast<size_t>(length);
    size_t from = 0;
    while (from + n <= size) {
      const char* hit = find_bytes(bytes + from, size - from, query, n);
      if (hit == nullptr) break;
      size_t at = static_cast<size_t>(hit - bytes);
      size_t first = at - at % record;
      if (at - first + n <= static_cast<size_t>(NAME_WIDTH)) {
        long number = record_number(*reader, static_cast<long>(first));
        if (check && !check(bytes + first, number - 1)) return false;
        decode_record(bytes + first, &working);
        working.record = number;
        if (match_substring(working.name, query) == 0) sink(working);
        from = first + record;  // one match per record
      } else {
        from = at + 1;
      }
    }
    return true;
  });
}

// The Soundex search codes the query once and compares each name's code
// with it as the code is produced, decoding only the names that agree.
ReadResult scan_for_soundex(GazetteerReader* reader, const char* query,
                            const MatchSink& sink, const RecordCheck& check) {
  const SoundexCode code = soundex_code(query);
  Parish working;
  return scan_batches(reader, [&](const char* bytes, long length) {
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      if (!soundex_code_is(bytes + offset, NAME_WIDTH, code)) continue;
      long number = record_number(*reader, offset);
      if (check && !check(bytes + offset, number - 1)) return false;
      decode_record(bytes + offset, &working);
      working.record = number;
      if (match_soundex(working.name, query) == 0) sink(working);
    }
    return true;
  });
}

}  // namespace

ReadResult scan_for_matches(GazetteerReader* reader, SearchType type,
                            const char* query, const MatchSink& sink,
                            const RecordCheck& check) {
  size_t n = std::strlen(query);
  if (type == SearchType::substring && n > 0) {
    return scan_for_substring(reader, query, sink, check);
  }
  if (type == SearchType::soundex) {
    return scan_for_soundex(reader, query, sink, check);
  }
  MatchFn matcher = matcher_for(type);
  if (check) {
    Parish working;
    return scan_batches(reader, [&](const char* bytes, long length) {
      for (long offset = 0; offset < length; offset += RECORD_SIZE) {
        long number = record_number(*reader, offset);
        if (!check(bytes + offset, number - 1)) return false;
        decode_record(bytes + offset, &working);
        working.record = number;
        if (matcher(working.name, query) == 0) sink(working);
      }
      return true;
    });
  }
  return scan_gazetteer(reader, [&](const Parish& parish) {
    if (matcher(parish.name, query) == 0) sink(parish);
    return true;
  });
}

ReadResult find_parishes(GazetteerReader* reader, SearchType type,
                         const char* query, const MatchSink& sink,
                         const RecordCheck& check) {
  if (!is_indexed(type)) {
    return scan_for_matches(reader, type, query, sink, check);
  }
  MatchFn matcher = matcher_for(type);
  Probe probe = bisect(reader, matcher, query, check);
  if (probe.refused) return probe.result;
  // A probe whose read failed: the run is still collected around it as far
  // as reads go, as it always was; the failure is the answer's.
  ReadResult run =
      collect_matching_run(reader, query, matcher, probe.index, sink,
                           probe.read ? &probe.parish : nullptr, check);
  return probe.result.ok() ? run : probe.result;
}
