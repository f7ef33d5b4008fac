// The colours of the counties on a map: counties whose parishes lie close
// together are neighbours and get different colours where the palette
// allows, from eight that readers with any common colour-blindness can tell
// apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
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

// The same for parishes added one at a time, so that a map of a million
// dots keeps no list of them: what it keeps is a county number for each
// square of side `reach` that holds parishes of that county.
class CountyColouring {
 public:
  explicit CountyColouring(double reach);
  void add(std::string_view county, double x, double y);
  // The colour of every county added, as colour_counties gives it for the
  // same dots in the same order.
  std::map<std::string, size_t> colours() const;

 private:
  double cell_;
  std::unordered_map<std::string, size_t> ids_;
  std::vector<std::string> names_;  // in the order first added
  // The counties present in each cell: neighbours are the counties of one
  // cell and of the cells round it.
  std::unordered_map<uint64_t, std::vector<size_t>> cells_;
};
