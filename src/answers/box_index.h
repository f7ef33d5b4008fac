// The boxes already placed on a map, kept in a grid of square cells so that
// asking whether a new box meets one of them looks only at the cells it
// covers: placing n labels costs about n tests, not n squared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "answers/map_box.h"

class BoxIndex {
 public:
  // `cell` is the side of a cell, best about the size of a typical box.
  explicit BoxIndex(double cell);

  void add(const MapBox& box);
  // True when `box` overlaps a box added before.
  bool overlaps(const MapBox& box) const;

 private:
  template <typename Visit>
  void each_cell(const MapBox& box, Visit visit) const;

  double cell_;
  std::vector<MapBox> boxes_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};
