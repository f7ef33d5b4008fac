#include "app/search_dialogue.h"

#include <cstdio>

#include "app/parish_choice.h"
#include "console/input.h"
#include "search/matchers.h"

namespace {

struct SearchKind {
  const char* menu_entry;
  const char* prompt;
};

// Indexed by search type minus 1.
const SearchKind SEARCH_KINDS[] = {
    {"(1) Exact name match  ", "Please type EXACT name of parish"},
    {"(2) Substring match   ", "Please type a SUBSTRING of parish name"},
    {"(3) Start of name only", "Please type first characters of parish name"},
    {"(4) Soundex match     ", "Please type the SOUNDEX string"},
};

const char* const ORDINAL_WORDS[] = {"first", "second", "third", "fourth",
                                     "fifth"};

}  // namespace

bool search_menu(SearchType* type) {
  std::printf("\n");
  std::printf("%44s", "Search Menu\n");
  std::printf("%44s", "===========\n");
  std::printf("\n");
  std::printf("%37s", SEARCH_KINDS[0].menu_entry);
  std::printf("%23s\n", SEARCH_KINDS[2].menu_entry);
  std::printf("%37s", SEARCH_KINDS[1].menu_entry);
  std::printf("%23s\n\n", SEARCH_KINDS[3].menu_entry);
  std::printf("Choose type of search (1 - 4) : ");
  std::fflush(stdout);
  int choice = ask_choice(1, 4);
  if (choice == 0) return false;
  *type = static_cast<SearchType>(choice);
  return true;
}

SearchOutcome search_for_parish(Parish* chosen, SearchType type) {
  const SearchKind& kind = SEARCH_KINDS[static_cast<int>(type) - 1];
  char query[LINE_BUFFER_SIZE];
  std::printf("%s (ENTER to end): ", kind.prompt);
  std::fflush(stdout);
  if (input_answer(query) == nullptr || query[0] == '\0') {
    return SearchOutcome::left;
  }
  std::printf("Searching...this may take a few minutes...\n\n");
  upcase(query);
  return search_and_choose(type, query, chosen) ? SearchOutcome::chosen
                                                : SearchOutcome::none_chosen;
}

std::vector<Parish> specify_parishes(int count) {
  std::vector<Parish> parishes;
  SearchType type;
  if (!search_menu(&type) || count < 1) return parishes;
  Parish working;
  for (int i = 1; i <= count;) {
    if (i <= 5) {
      std::printf(">>> Specify %s parish:\n", ORDINAL_WORDS[i - 1]);
    } else {
      std::printf(">>> Specify parish number %2d:\n", i);
    }
    SearchOutcome outcome = search_for_parish(&working, type);
    if (outcome == SearchOutcome::left) return {};
    if (outcome == SearchOutcome::none_chosen) {
      std::printf("No matches found; try again...\n");
      continue;
    }
    parishes.push_back(working);
    ++i;
  }
  return parishes;
}
