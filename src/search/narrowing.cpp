/*
 * Shrinks a candidate list in place, unlinking nodes and keeping the count in step with the list.
 */
#include "search/narrowing.h"

#include <cstdio>
#include <cstdlib>

#include "app/console_input.h"
#include "gazetteer/table.h"

void drop_non_containing(Candidates* candidates, const char* substring) {
  Parish* kept = nullptr;
  Parish* node = candidates->list;
  while (node != nullptr) {
    // Read before the node may be freed.
    Parish* next = node->next;
    if (match_substring(node->name, substring) != 0) {
      // With no node kept yet, the head itself must move on.
      if (kept == nullptr) {
        candidates->list = next;
      } else {
        kept->next = next;
      }
      std::free(node);
      --candidates->count;
    } else {
      kept = node;
    }
    node = next;
  }
}

void narrow_candidates(Candidates* candidates) {
  char line[LINE_BUFFER_SIZE];
  while (candidates->count > NARROW_LIMIT) {
    std::printf("Type a substring (ENTER to end) : ");
    std::fflush(stdout);
    bool ended = input_line(stdin, line) == nullptr;
    std::printf("\n");
    // Ending here leaves the list above the limit, unchanged since the last round.
    if (ended || line[0] == '\0') return;
    // Matching is by exact bytes, so the typed text is upper-cased first.
    upcase(line);
    drop_non_containing(candidates, line);
    print_parish_table(stdout, candidates->list, nullptr, NUMBERED);
    std::printf("\n");
  }
}
