/*
 * Runs the console side of the name search: the menu yields a type, the type picks a table row,
 * and that row's prompt, matcher and index flag drive one search. Choosing several parishes keeps
 * one type for all rounds, repeating prompt and search until enough are chosen or the user leaves.
 */
#include "search/search_dialogue.h"

#include <cstdio>

#include "app/console_input.h"
#include "search/gazetteer_search.h"
#include "search/matchers.h"

namespace {

struct SearchKind {
  const char* menu_entry;
  const char* prompt;
  MatchFn matcher;
  int indexed;
};

// Indexed by search type minus 1.
const SearchKind SEARCH_KINDS[] = {
    {"(1) Exact name match  ", "Please type EXACT name of parish",
     match_exact_name, 1},
    {"(2) Substring match   ", "Please type a SUBSTRING of parish name",
     match_substring, 0},
    {"(3) Start of name only", "Please type first characters of parish name",
     match_name_start, 1},
    {"(4) Soundex match     ", "Please type the SOUNDEX string", match_soundex,
     0},
};

const char* const ORDINAL_WORDS[] = {"first", "second", "third", "fourth",
                                     "fifth"};

}  // namespace

int search_menu() {
  std::printf("\n");
  std::printf("%44s", "Search Menu\n");
  std::printf("%44s", "===========\n");
  std::printf("\n");
  // Entries run down the columns, so this row pairs 1 with 3 and the next 2 with 4.
  std::printf("%37s", SEARCH_KINDS[0].menu_entry);
  std::printf("%23s\n", SEARCH_KINDS[2].menu_entry);
  std::printf("%37s", SEARCH_KINDS[1].menu_entry);
  std::printf("%23s\n\n", SEARCH_KINDS[3].menu_entry);
  std::printf("Choose type of search (1 - 4) : ");
  std::fflush(stdout);
  return ask_choice(1, 4);
}

int search_for_parish(char* batch_buffer, Parish* chosen, int search_type) {
  // `search_type` must be 1 to 4; the menu's 0 would index before the table.
  const SearchKind& kind = SEARCH_KINDS[search_type - 1];
  char query[LINE_BUFFER_SIZE];
  std::printf("%s (ENTER to end): ", kind.prompt);
  std::fflush(stdout);
  if (input_line(stdin, query) == nullptr || query[0] == '\0') return -1;
  std::printf("Searching...this may take a few minutes...\n\n");
  upcase(query);
  // Any result but 1 becomes 0, keeping -1 for a user who leaves.
  return search_and_choose(batch_buffer, query, kind.matcher, kind.indexed,
                           chosen) == 1
             ? 1
             : 0;
}

ParishList specify_parishes(char* batch_buffer, int count) {
  int type = search_menu();
  if (type == 0 || count < 1) return nullptr;
  ListBuilder builder;
  Parish working;
  // `i` goes up only once a parish is chosen, so a fruitless third round asks for the third again.
  for (int i = 1; i <= count;) {
    if (i <= 5) {
      std::printf(">>> Specify %s parish:\n", ORDINAL_WORDS[i - 1]);
    } else {
      std::printf(">>> Specify parish number %2d:\n", i);
    }
    int r = search_for_parish(batch_buffer, &working, type);
    if (r == -1) {
      // The caller gets null and so has no list to free; the parishes gathered so far are released
      // here.
      free_parish_list(builder.head);
      return nullptr;
    }
    if (r == 0) {
      std::printf("No matches found; try again...\n");
      continue;
    }
    append_parish(&builder, working);
    ++i;
  }
  return builder.head;
}
