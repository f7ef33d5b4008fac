// Finding a parish by name and choosing it: the matches are shown as
// numbered rows the moment they are found, a long list is narrowed, and the
// user picks one by its number.
#pragma once

#include "gazetteer/parish.h"
#include "search/search_kind.h"

enum class ChoiceOutcome {
  chosen,
  none_chosen,
  fatal,  // the gazetteer cannot be opened: the program is to end
};

// Searches parish.dat for `query` (upper-cased) by the search of `type`,
// narrows more than NARROW_LIMIT matches and lets the user pick one, which
// is copied into `chosen`.
[[nodiscard]] ChoiceOutcome search_and_choose(SearchType type,
                                              const char* query,
                                              Parish* chosen);
