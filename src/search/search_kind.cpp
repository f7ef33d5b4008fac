/*
 * Holds the table of search kinds and finds its rows by type, menu number or option. Lookups hand
 * out the table's own row, not a copy, so it stays valid and is never the caller's to free.
 */
#include "search/search_kind.h"

#include <cstring>

const SearchKind SEARCH_KINDS[4] = {
    {SearchType::exact, 1, "(1) Exact name match  ",
     "Please type EXACT name of parish", "exact", match_exact_name, true},
    {SearchType::substring, 2, "(2) Substring match   ",
     "Please type a SUBSTRING of parish name", "substring", match_substring,
     false},
    {SearchType::start, 3, "(3) Start of name only",
     "Please type first characters of parish name", "start", match_name_start,
     true},
    {SearchType::soundex, 4, "(4) Soundex match     ",
     "Please type the SOUNDEX string", "soundex", match_soundex, false},
};

const SearchKind& search_kind(SearchType type) {
  for (const SearchKind& kind : SEARCH_KINDS) {
    if (kind.type == type) return kind;
  }
  // Reached only by a value outside the enumerators, as each of them has a row.
  return SEARCH_KINDS[0];
}

const SearchKind* search_kind_numbered(int number) {
  for (const SearchKind& kind : SEARCH_KINDS) {
    if (kind.menu_number == number) return &kind;
  }
  return nullptr;
}

const SearchKind* search_kind_named(const char* option) {
  for (const SearchKind& kind : SEARCH_KINDS) {
    if (std::strcmp(kind.option, option) == 0) return &kind;
  }
  return nullptr;
}
