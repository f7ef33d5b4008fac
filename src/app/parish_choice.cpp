/*
 * Takes a query from search to a single parish. Matches are printed and collected in the same
 * callback, then narrowed, and what remains decides the result: none gives no choice, one is taken
 * without asking, and more lead to a numbered prompt. A number on the screen must stay one above
 * the parish's index in the list.
 */
#include "app/parish_choice.h"

#include <cstdio>
#include <vector>

#include "app/gazetteer_access.h"
#include "app/narrowing.h"
#include "app/settings.h"
#include "console/input.h"
#include "console/table.h"
#include "search/parish_search.h"
#include "texts/shown_text.h"

ChoiceOutcome search_and_choose(SearchType type, const char* query,
                                Parish* chosen) {
  GazetteerReader reader;
  if (open_parish_file(&reader) == CommandEnd::fatal) {
    return ChoiceOutcome::fatal;
  }
  print_table_header(stdout, TableLayout::numbered);
  std::vector<Parish> candidates;
  // The run of an indexed search is always collected to its end; "s" stops
  // the pauses of a sequential one.
  Pager pager = start_pager(
      settings.screen_scrolling,
      is_indexed(type) ? PagerKeys::none : PagerKeys::stop_pausing_s);
  ReadResult read =
      find_parishes(&reader, type, query, [&](const Parish& parish) {
        // The row is printed before the parish is added, so the size plus one is its number: the
        // first match, with the list still empty, gets 1.
        print_table_row(stdout, &pager, TableLayout::numbered, parish,
                        static_cast<int>(candidates.size()) + 1, 0,
                        settings.distance_units);
        candidates.push_back(parish);
      });
  // A failed read does not end the choice: the matches collected before it are still offered.
  report_read_error(read);
  if (!candidates.empty()) {
    print_table_footer(stdout, TableLayout::numbered);
    std::printf("\n");
  }
  narrow_candidates(&candidates);
  if (candidates.size() == 1) {
    *chosen = candidates[0];
    return ChoiceOutcome::chosen;
  }
  // More than NARROW_LIMIT may be left here, when the user ended the narrowing early; the prompt
  // then covers them all.
  if (candidates.size() >= 2) {
    int count = static_cast<int>(candidates.size());
    std::printf("Please pick 1 - %d : ", count);
    std::fflush(stdout);
    int choice = ask_choice(1, count);
    if (choice != 0) {
      // Numbers start at 1 and indexes at 0, so answer 3 takes candidates[2].
      const Parish& picked = candidates[static_cast<size_t>(choice - 1)];
      std::printf("Chosen : %s (%s) %s\n", shown_text(picked.county).c_str(),
                  shown_text(picked.county2).c_str(),
                  shown_text(picked.name).c_str());
      std::printf("\n");
      *chosen = picked;
      return ChoiceOutcome::chosen;
    }
  }
  return ChoiceOutcome::none_chosen;
}
