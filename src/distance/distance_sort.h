// Sorting a list of surrounding parishes by distance from the centre, in the
// order of a selection sort that exchanges places: ties go to the first
// nearest parish at or after the place being filled, so parishes at equal
// distances need not keep their file order.
#pragma once

#include <vector>

#include "gazetteer/parish.h"

// Reorders `list` and its `distances` (km, one per parish, as the scan gave
// them) by increasing distance. False, with both unchanged, when the heap
// cannot supply the sort's work space.
bool sort_list_by_distance(std::vector<Parish>* list,
                           std::vector<double>* distances);
