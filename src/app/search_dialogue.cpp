/*
 * Prints the search menu and the prompts to standard output, reads the answers from standard input
 * and hands the upper-cased query to the search. specify_parishes asks for the kind of search
 * once, then runs search_for_parish with it for each parish. All these searches share one working
 * record, which is copied into the list only after a parish was chosen.
 */
#include "app/search_dialogue.h"

#include <cstdio>

#include "app/parish_choice.h"
#include "console/input.h"
#include "search/search_kind.h"

namespace {

const char* const ORDINAL_WORDS[] = {"first", "second", "third", "fourth",
                                     "fifth"};

}  // namespace

bool search_menu(SearchType* type) {
  std::printf("\n");
  // The line feed counts in the width: 12 characters in a field of 44 leave 32 spaces before the
  // heading.
  std::printf("%44s", "Search Menu\n");
  std::printf("%44s", "===========\n");
  std::printf("\n");
  // Two columns, the menu's numbers running down each.
  std::printf("%37s", search_kind_numbered(1)->menu_entry);
  std::printf("%23s\n", search_kind_numbered(3)->menu_entry);
  std::printf("%37s", search_kind_numbered(2)->menu_entry);
  std::printf("%23s\n\n", search_kind_numbered(4)->menu_entry);
  std::printf("Choose type of search (1 - 4) : ");
  std::fflush(stdout);
  int choice = ask_choice(1, 4);
  // Ended input gives 0 as well; `*type` stays as it was in both cases.
  if (choice == 0) return false;
  *type = search_kind_numbered(choice)->type;
  return true;
}

SearchOutcome search_for_parish(Parish* chosen, SearchType type) {
  const SearchKind& kind = search_kind(type);
  char query[LINE_BUFFER_SIZE];
  std::printf("%s (ENTER to end): ", kind.prompt);
  std::fflush(stdout);
  if (input_answer(query) == nullptr || query[0] == '\0') {
    return SearchOutcome::left;
  }
  std::printf("Searching...this may take a few minutes...\n\n");
  upcase(query);
  switch (search_and_choose(type, query, chosen)) {
    case ChoiceOutcome::chosen:
      return SearchOutcome::chosen;
    case ChoiceOutcome::none_chosen:
      return SearchOutcome::none_chosen;
    case ChoiceOutcome::fatal:
      break;
  }
  return SearchOutcome::fatal;
}

SearchOutcome specify_parishes(int count, std::vector<Parish>* parishes) {
  parishes->clear();
  SearchType type;
  // The menu comes first, so a count below 1 still shows it before leaving.
  if (!search_menu(&type) || count < 1) return SearchOutcome::left;
  Parish working;
  // `i` moves on only after a parish was chosen, so a search without a result repeats the same
  // prompt.
  for (int i = 1; i <= count;) {
    if (i <= 5) {
      std::printf(">>> Specify %s parish:\n", ORDINAL_WORDS[i - 1]);
    } else {
      std::printf(">>> Specify parish number %2d:\n", i);
    }
    SearchOutcome outcome = search_for_parish(&working, type);
    if (outcome == SearchOutcome::left || outcome == SearchOutcome::fatal) {
      // Parishes already chosen are dropped, so no caller sees a partial list.
      parishes->clear();
      return outcome;
    }
    if (outcome == SearchOutcome::none_chosen) {
      std::printf("No matches found; try again...\n");
      continue;
    }
    parishes->push_back(working);
    ++i;
  }
  return SearchOutcome::chosen;
}
