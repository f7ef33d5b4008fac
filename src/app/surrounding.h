// Main menu choice 1: every parish within a distance of a chosen centre, in
// file order or sorted by distance, then the output menu.
#pragma once

#include "app/gazetteer_access.h"

[[nodiscard]] CommandEnd list_surrounding_parishes();
