// The four kinds of name search, in one table: the menu number and entry and
// the prompt of the search dialogue, the tool's option, the matcher, and
// whether the search runs on the sorted index or scans the whole file.
#pragma once

#include <cstddef>

#include "search/matchers.h"

enum class SearchType { exact, substring, start, soundex };

struct SearchKind {
  SearchType type;
  int menu_number;         // its choice at the search menu
  const char* menu_entry;  // the search menu's text for it
  const char* prompt;      // the question for the name, without its colon
  const char* option;      // the tool's option, without its dashes
  MatchFn matcher;
  bool indexed;  // binary search of the sorted file, else a whole scan
};

// In the order of the menu's numbers.
extern const SearchKind SEARCH_KINDS[4];

const SearchKind& search_kind(SearchType type);

// The kind of menu choice `number`, or null when no kind has it.
const SearchKind* search_kind_numbered(int number);

// The kind whose option is `option`, or null.
const SearchKind* search_kind_named(const char* option);

inline MatchFn matcher_for(SearchType type) {
  return search_kind(type).matcher;
}
inline bool is_indexed(SearchType type) { return search_kind(type).indexed; }
