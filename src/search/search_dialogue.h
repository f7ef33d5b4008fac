// The user's side of the name search: the search menu, the query prompt of
// each kind of search, and the choosing of several parishes in turn.
#pragma once

#include "gazetteer/parish.h"
#include "gazetteer/parish_list.h"

enum SearchType {
  SEARCH_EXACT = 1,
  SEARCH_SUBSTRING = 2,
  SEARCH_START = 3,
  SEARCH_SOUNDEX = 4,
};

// Shows the search menu; returns the search type 1 to 4, or 0 to leave.
int search_menu();

// Asks for a name, upper-cases it and searches with the type's matcher.
// Returns 1 when a parish was chosen into `chosen`, 0 when a search ran and
// none was, -1 when the user left with an empty line or input ended.
int search_for_parish(char* batch_buffer, Parish* chosen, int search_type);

// Shows the search menu once, then asks for `count` parishes in turn; a search
// that finds none is asked again. Returns them as a list in that order, or
// null when the user left on the way (nothing then stays allocated).
ParishList specify_parishes(char* batch_buffer, int count);
