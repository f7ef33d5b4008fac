// Finding parishes by name in parish.dat: the indexed search (binary search
// and collection of the matching run) for the ordering matchers, the
// sequential scan for the others, and the choice among the matches. Matches
// are printed as numbered rows the moment they are found.
#pragma once

#include "gazetteer/parish.h"
#include "gazetteer/parish_list.h"
#include "search/matchers.h"

// The matches of a search, in file order, and how many there are.
struct Candidates {
  ParishList list = nullptr;
  int count = 0;
};

// Binary search over the file's `record_count` records with an ordering
// matcher. Returns the index of the last record probed, a match when probing
// stopped on one; -1 when the file holds no record.
long bisect_gazetteer(int fd, long record_count, MatchFn matcher,
                      const char* query);

// Walks down from `start` to the first record of the run of matches around
// it, then up through the run, printing and collecting every match. Reads the
// run and at most one record on either side; nothing outside the file.
Candidates collect_matching_run(int fd, long record_count, const char* query,
                                MatchFn matcher, long start);

// Tests every record of the file, read in batches into `batch_buffer`;
// "s" at a pause stops pausing for the rest of the scan.
Candidates scan_for_matches(int fd, char* batch_buffer, const char* query,
                            MatchFn matcher);

// Opens parish.dat, finds the matches, narrows more than NARROW_LIMIT of them
// and lets the user pick one, which is copied into `chosen`. Returns 1 when a
// parish was chosen, else 0. A gazetteer that cannot be opened ends the
// program with status 255.
int search_and_choose(char* batch_buffer, const char* query, MatchFn matcher,
                      int indexed, Parish* chosen);
