// Main menu choice 2: the straight-line distance between two parishes that
// the user specifies by name.
#pragma once

#include "app/gazetteer_access.h"

[[nodiscard]] CommandEnd calculate_parish_distance();
