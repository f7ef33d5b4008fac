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
  CountyColouring colouring(reach);
  for (const CountyDot& d : dots) colouring.add(d.county, d.x, d.y);
  return colouring.colours();
}

CountyColouring::CountyColouring(double reach) : cell_(reach > 0 ? reach : 1) {}

void CountyColouring::add(std::string_view county, double x, double y) {
  auto known = ids_.try_emplace(std::string(county), names_.size());
  if (known.second) names_.emplace_back(county);
  size_t id = known.first->second;
  std::vector<size_t>& in =
      cells_[cell_key(static_cast<long>(std::floor(x / cell_)),
                      static_cast<long>(std::floor(y / cell_)))];
  if (std::find(in.begin(), in.end(), id) == in.end()) in.push_back(id);
}

std::map<std::string, size_t> CountyColouring::colours() const {
  std::vector<std::set<size_t>> neighbours(names_.size());
  for (const auto& [key, in] : cells_) {
    long column = static_cast<int32_t>(key >> 32);
    long row = static_cast<int32_t>(key & 0xffffffffu);
    for (long dc = -1; dc <= 1; ++dc) {
      for (long dr = -1; dr <= 1; ++dr) {
        auto other = cells_.find(cell_key(column + dc, row + dr));
        if (other == cells_.end()) continue;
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
  std::vector<size_t> order(names_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return neighbours[a].size() > neighbours[b].size();
  });
  std::vector<size_t> colour(names_.size(), PALETTE_SIZE);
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
  for (size_t i = 0; i < names_.size(); ++i) result[names_[i]] = colour[i];
  return result;
}
