// The user's side of the name search: the search menu, the query prompt of
// each kind of search, and the choosing of several parishes in turn.
#pragma once

#include <vector>

#include "gazetteer/parish.h"
#include "search/search_kind.h"

enum class SearchOutcome {
  chosen,
  none_chosen,
  left,
  fatal,  // the gazetteer cannot be opened: the program is to end
};

// Shows the search menu; false when the user left with 0, else the kind of
// search in `type`.
bool search_menu(SearchType* type);

// Asks for a name, upper-cases it and searches by `type`: `chosen` when a
// parish was chosen into `chosen`, `none_chosen` when a search ran and none
// was, `left` when the user left with an empty line or input ended.
[[nodiscard]] SearchOutcome search_for_parish(Parish* chosen, SearchType type);

// Shows the search menu once, then asks for `count` parishes in turn; a
// search that finds none is asked again. `chosen` when all were chosen, into
// `parishes` in that order; `left` when the user left on the way.
[[nodiscard]] SearchOutcome specify_parishes(int count,
                                             std::vector<Parish>* parishes);
