// The three process-wide user settings. Given their start values by the
// program entry; changed for good only by the configuration menu.
#pragma once

#include "distance/units.h"

struct Settings {
  bool screen_scrolling;  // long output pauses after each screenful
  bool sort_by_distance;  // new surrounding lists are sorted by distance
  Unit distance_units;
};

extern Settings settings;

// Sets the start values: scrolling on, alphabetical order, miles.
void reset_settings();
