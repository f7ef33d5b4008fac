// Sorting a list of surrounding parishes by distance from the centre: a
// selection sort that exchanges node contents, printing its progress.
#pragma once

#include "gazetteer/parish.h"
#include "gazetteer/parish_list.h"

// Reorders the contents of `list` by increasing distance from `centre`. Ties
// go to the first nearest node at or after the current place, so parishes at
// equal distances need not keep their file order. Prints the count and a
// running "%4d" count of placed parishes to standard output.
void sort_list_by_distance(ParishList list, const Parish& centre);
