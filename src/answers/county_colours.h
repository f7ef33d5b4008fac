// The colours of the counties on a map: counties whose parishes lie close
// together are neighbours and get different colours where the palette
// allows, from eight that readers with any common colour-blindness can tell
// apart.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

constexpr size_t PALETTE_SIZE = 8;
extern const char* const COUNTY_PALETTE[PALETTE_SIZE];

struct CountyDot {
  std::string county;
  double x = 0, y = 0;  // grid km
};

// The colour (an index into COUNTY_PALETTE) of every county among `dots`.
// Two counties are neighbours when a parish of one lies within `reach` km of
// a parish of the other.
std::map<std::string, size_t> colour_counties(
    const std::vector<CountyDot>& dots, double reach);
