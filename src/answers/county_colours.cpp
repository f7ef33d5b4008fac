#include "answers/county_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>

// Blue, orange, bluish green, vermilion, sky blue, reddish purple, yellow
// and grey: told apart under deuteranopia, protanopia and tritanopia.
const char* const COUNTY_PALETTE[PALETTE_SIZE] = {
    "#0072b2", "#e69f00", "#009e73", "#d55e00",
    "#56b4e9", "#cc79a7", "#f0e442", "#8c8c8c"};

namespace {

uint64_t cell_key(long column, long row) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) |
         static_cast<uint32_t>(row);
}

}  // namespace

std::map<std::string, size_t> colour_counties(
    const std::vector<CountyDot>& dots, double reach) {
  std::unordered_map<std::string, size_t> ids;
  std::vector<std::string> names;
  for (const CountyDot& d : dots) {
    if (ids.emplace(d.county, names.size()).second) names.push_back(d.county);
  }
  // The counties present in each cell of side `reach`: neighbours are the
  // counties of one cell and of the cells round it.
  std::unordered_map<uint64_t, std::vector<size_t>> cells;
  double cell = reach > 0 ? reach : 1;
  for (const CountyDot& d : dots) {
    std::vector<size_t>& in =
        cells[cell_key(static_cast<long>(std::floor(d.x / cell)),
                       static_cast<long>(std::floor(d.y / cell)))];
    size_t id = ids[d.county];
    if (std::find(in.begin(), in.end(), id) == in.end()) in.push_back(id);
  }
  std::vector<std::set<size_t>> neighbours(names.size());
  for (const auto& [key, in] : cells) {
    long column = static_cast<int32_t>(key >> 32);
    long row = static_cast<int32_t>(key & 0xffffffffu);
    for (long dc = -1; dc <= 1; ++dc) {
      for (long dr = -1; dr <= 1; ++dr) {
        auto other = cells.find(cell_key(column + dc, row + dr));
        if (other == cells.end()) continue;
        for (size_t a : in) {
          for (size_t b : other->second) {
            if (a != b) neighbours[a].insert(b);
          }
        }
      }
    }
  }
  // The counties with most neighbours first, each taking a colour that no
  // neighbour has yet where there is one.
  std::vector<size_t> order(names.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return neighbours[a].size() > neighbours[b].size();
  });
  std::vector<size_t> colour(names.size(), PALETTE_SIZE);
  size_t taken[PALETTE_SIZE] = {};  // counties of each colour so far
  for (size_t c : order) {
    size_t used[PALETTE_SIZE] = {};
    for (size_t n : neighbours[c]) {
      if (colour[n] < PALETTE_SIZE) ++used[colour[n]];
    }
    // Fewest neighbours of that colour, then fewest counties of it at all,
    // so that a map of up to eight counties shows each in its own colour.
    size_t best = 0;
    for (size_t k = 1; k < PALETTE_SIZE; ++k) {
      if (used[k] < used[best] ||
          (used[k] == used[best] && taken[k] < taken[best])) {
        best = k;
      }
    }
    colour[c] = best;
    ++taken[best];
  }
  std::map<std::string, size_t> result;
  for (size_t i = 0; i < names.size(); ++i) result[names[i]] = colour[i];
  return result;
}
