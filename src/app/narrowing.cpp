/*
 * Shrinks a list in place by substrings that add up: each one typed filters what the earlier ones
 * left. Leaving early keeps the list as it stands, even above the limit.
 */
#include "app/narrowing.h"

#include <algorithm>
#include <cstdio>

#include "app/settings.h"
#include "console/input.h"
#include "console/table.h"
#include "search/matchers.h"

void drop_non_containing(std::vector<Parish>* candidates,
                         const char* substring) {
  std::erase_if(*candidates, [&](const Parish& parish) {
    // A non-zero result means the substring was not found.
    return match_substring(parish.name, substring) != 0;
  });
}

void narrow_candidates(std::vector<Parish>* candidates) {
  char line[LINE_BUFFER_SIZE];
  // Exactly 20 candidates are not asked about; a substring that matches none empties the list and
  // ends the loop too.
  while (candidates->size() > NARROW_LIMIT) {
    std::printf("Type a substring (ENTER to end) : ");
    std::fflush(stdout);
    bool ended = input_answer(line) == nullptr;
    std::printf("\n");
    if (ended || line[0] == '\0') return;
    upcase(line);
    drop_non_containing(candidates, line);
    print_parish_table(stdout, *candidates, nullptr, TableLayout::numbered,
                       settings.distance_units, settings.screen_scrolling);
    std::printf("\n");
  }
}
