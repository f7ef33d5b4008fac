// Main menu choice 1: every parish within a distance of a chosen centre, in
// file order or sorted by distance, then the output menu.
#pragma once

void list_surrounding_parishes();
