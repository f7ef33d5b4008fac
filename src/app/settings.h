// The three process-wide user settings, and the two conversions through which
// every distance is shown: the label of the current unit and kilometres into
// that unit. Distances are always held in kilometres.
#pragma once

#include <cstdint>

constexpr int16_t UNITS_MILES = 1;
constexpr int16_t UNITS_KM = 2;
constexpr double KM_TO_MILES = 0.6214;  // miles per kilometre

struct Settings {
  int16_t screen_scrolling;  // 1: long output pauses after each screenful
  int16_t sort_by_distance;  // 1: new surrounding lists are sorted
  int16_t distance_units;    // UNITS_MILES or UNITS_KM
};

// Given its start values by the program entry; changed for good only by the
// configuration menu.
extern Settings settings;

// Sets the start values: scrolling on, alphabetical order, miles.
void reset_settings();

// "miles" or "km" after distance_units.
const char* unit_label();

// A distance in kilometres in the current unit.
double km_to_units(double km);
