/*
 * Runs a name search over the gazetteer file, from the first probe to the user's pick. An indexed
 * search bisects to one record and collects the matches around it, which relies on the records
 * being sorted by name; other searches test the records in file order. Both routes print and
 * append through one helper, so row numbers equal list positions. The list is then narrowed,
 * offered for choice and freed before the file is closed.
 */
#include "search/gazetteer_search.h"

#include <cstdio>

#include "app/console_input.h"
#include "app/settings.h"
#include "gazetteer/gazetteer_file.h"
#include "gazetteer/table.h"
#include "search/narrowing.h"

namespace {

// Prints a match as the next numbered row and collects it.
int take_candidate(Candidates* candidates, ListBuilder* builder,
                   const Parish& parish, bool pausing) {
  int number = builder->count + 1;
  int key = print_table_row(stdout, NUMBERED, parish, number, 0, number == 1,
                            pausing);
  append_parish(builder, parish);
  // Copied after each append, so the caller's result is complete whenever its loop stops.
  candidates->list = builder->head;
  candidates->count = builder->count;
  return key;
}

}  // namespace

long bisect_gazetteer(int fd, long record_count, MatchFn matcher,
                      const char* query) {
  long low = 0;
  long high = record_count - 1;
  long mid = -1;
  Parish working;
  while (low <= high) {
    // Halving the distance rather than the sum avoids overflow. With 5 records the first probe is
    // 0 + 4 / 2 = 2; a positive result then moves low to 3.
    mid = low + (high - low) / 2;
    if (!read_record(fd, &working, mid)) break;
    int r = matcher(working.name, query);
    if (r == 0) break;
    if (r > 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
    }
  }
  return mid;
}

Candidates collect_matching_run(int fd, long record_count, const char* query,
                                MatchFn matcher, long start) {
  Candidates candidates;
  ListBuilder builder;
  if (start < 0 || start >= record_count) return candidates;
  const long last = record_count - 1;
  Parish working;
  auto matches = [&](long index) {
    return read_record(fd, &working, index) &&
           matcher(working.name, query) == 0;
  };
  long i = start;
  bool matched = matches(i);
  // Overshoots the run by one record unless it reaches index 0. For a run at 3 to 5 and a start of
  // 4, this reads 3 and 2, and the step up below returns to 3.
  while (matched && i > 0) {
    --i;
    matched = matches(i);
  }
  // A start that did not match gets the same single step up.
  if (!matched && i < last) {
    ++i;
    matched = matches(i);
  }
  // The run is collected to its end whatever key is typed at a pause.
  bool pausing = settings.screen_scrolling != 0;
  if (matched) take_candidate(&candidates, &builder, working, pausing);
  while (matched && i < last) {
    ++i;
    matched = matches(i);
    if (matched) take_candidate(&candidates, &builder, working, pausing);
  }
  return candidates;
}

Candidates scan_for_matches(int fd, char* batch_buffer, const char* query,
                            MatchFn matcher) {
  Candidates candidates;
  ListBuilder builder;
  bool pausing = settings.screen_scrolling != 0;
  Parish working;
  scan_gazetteer(fd, batch_buffer, &working, [&](const Parish& parish) {
    if (matcher(parish.name, query) != 0) return true;
    int key = take_candidate(&candidates, &builder, parish, pausing);
    if (pausing && key == 's') pausing = false;
    return true;
  });
  return candidates;
}

int search_and_choose(char* batch_buffer, const char* query, MatchFn matcher,
                      int indexed, Parish* chosen) {
  int fd = open_gazetteer();
  if (fd < 0) fail_missing_gazetteer();
  print_table_header(stdout, NUMBERED);
  Candidates candidates;
  if (indexed) {
    long count = gazetteer_record_count(fd);
    long start = bisect_gazetteer(fd, count, matcher, query);
    candidates = collect_matching_run(fd, count, query, matcher, start);
  } else {
    candidates = scan_for_matches(fd, batch_buffer, query, matcher);
  }
  if (candidates.count >= 1) {
    print_table_footer(stdout, NUMBERED);
    std::printf("\n");
  }
  // Narrowing can free nodes, the head included, and may leave none, so list and count are read
  // only afterwards.
  narrow_candidates(&candidates);
  int result = 0;
  if (candidates.count == 1) {
    copy_parish(chosen, *candidates.list);
    result = 1;
  } else if (candidates.count >= 2) {
    std::printf("Please pick 1 - %d : ", candidates.count);
    std::fflush(stdout);
    int choice = ask_choice(1, candidates.count);
    if (choice != 0) {
      Parish* node = candidates.list;
      // Rows count from 1: choice 3 follows two links from the head.
      for (int i = 1; i < choice; ++i) node = node->next;
      std::printf("Chosen : %s (%s) %s\n", node->county, node->county2,
                  node->name);
      std::printf("\n");
      copy_parish(chosen, *node);
      result = 1;
    }
  }
  free_parish_list(candidates.list);
  close_gazetteer(fd);
  return result;
}
