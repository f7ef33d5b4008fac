// Finding parishes by name in the gazetteer: the indexed search (binary
// search and collection of the matching run) for the ordering matchers, the
// sequential scan for the others. Every match goes to the caller's sink the
// moment it is found, in file order; nothing is printed here.
#pragma once

#include <functional>

#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/parish.h"
#include "search/search_kind.h"

using MatchSink = std::function<void(const Parish&)>;

// Binary search over the file's records with an ordering matcher. `landed`
// gets the index of the last record probed, a match when probing stopped on
// one; -1 when the file holds no record.
[[nodiscard]] ReadResult bisect_gazetteer(GazetteerReader* reader,
                                          MatchFn matcher, const char* query,
                                          long* landed);

// Walks down from `start` to the first record of the run of matches around
// it, then up from there for as long as the records match, handing every
// match to `sink` in file order. Each record is read once: the run and at
// most one record on either side, nothing outside the file. `start_record`,
// when given, is record `start` as already read. `check`, when given, sees
// every record read, and ends the walk when it refuses one.
[[nodiscard]] ReadResult collect_matching_run(
    GazetteerReader* reader, const char* query, MatchFn matcher, long start,
    const MatchSink& sink, const Parish* start_record = nullptr,
    const RecordCheck& check = {});

// Tests every record of the file with the matcher of `type`; `check`, when
// given, sees every record that the matcher is given.
[[nodiscard]] ReadResult scan_for_matches(GazetteerReader* reader,
                                          SearchType type, const char* query,
                                          const MatchSink& sink,
                                          const RecordCheck& check = {});

// The matches of `query` (already upper-cased) by the search of `type`:
// indexed for the exact and start-of-name searches, else sequential. A read
// that fails ends the search; the matches handed on before it stand.
// `check`, when given, sees every record that the search reads (the
// binary search's probes and the run around the last; the scan's records
// whose names the matcher is given) before it is used.
[[nodiscard]] ReadResult find_parishes(GazetteerReader* reader, SearchType type,
                                       const char* query, const MatchSink& sink,
                                       const RecordCheck& check = {});
