// The output menu after a list of surrounding parishes: show it again, write
// it to a report file, or change the settings, until the user leaves.
#pragma once

#include <cstdint>
#include <vector>

#include "gazetteer/parish.h"

// Reads the list only; it neither changes nor frees it. `order` gives the
// order in which it is shown and written (see print_parish_table); empty,
// the list's own.
void output_menu(const Parish& centre, const std::vector<Parish>& list,
                 const std::vector<uint32_t>& order, double radius);
