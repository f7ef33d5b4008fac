// The output menu after a list of surrounding parishes: show it again, write
// it to a report file, or change the settings, until the user leaves.
#pragma once

#include <vector>

#include "gazetteer/parish.h"

// Reads the list only; it neither changes nor frees it.
void output_menu(const Parish& centre, const std::vector<Parish>& list,
                 double radius);
