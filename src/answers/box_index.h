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
  // All of `boxes`, which are kept by the caller and not copied: no more
  // boxes are added, and `boxes` must outlive the index.
  BoxIndex(double cell, const std::vector<MapBox>& boxes);

  void add(const MapBox& box);
  // True when `box` overlaps a box added before.
  bool overlaps(const MapBox& box) const;

 private:
  template <typename Visit>
  void each_cell(const MapBox& box, Visit visit) const;

  double cell_;
  std::vector<MapBox> boxes_;
  const std::vector<MapBox>* shared_ = nullptr;  // in place of boxes_
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
};
