// The dots of a map, all of one radius, kept in a grid of square cells in
// one array ordered by cell: asking whether a box meets a dot looks only at
// the cells near it, and a map of a million dots keeps 4 bytes a dot.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "answers/map_box.h"

class DotIndex {
 public:
  // Calls `take(x, y)` with the centre of every dot, the same dots in the
  // same order each time it is called.
  using EachCentre =
      std::function<void(const std::function<void(double x, double y)>& take)>;

  DotIndex() = default;  // no dots
  // The dots that `each` gives (it is called three times while the index is
  // built, and not kept), each the box of `radius` round its centre; `cell`
  // is the side of a cell, best a few times the size of a label.
  DotIndex(const EachCentre& each, double radius, double cell);

  // True when `box` overlaps the box of a dot.
  bool overlaps(const MapBox& box) const;

 private:
  // `box` against `centres`, each at (origin_x, origin_y) plus its own.
  template <typename Centre>
  bool overlaps_in(const std::vector<Centre>& centres, double origin_x,
                   double origin_y, const MapBox& box) const;
  long column_of(double x) const;
  long row_of(double y) const;

  double radius_ = 0;
  double cell_ = 1;
  double left_ = 0, top_ = 0;  // the corner of the first cell
  long columns_ = 0, rows_ = 0;
  // The dots of cell (column, row) are centres[starts_[row * columns_ +
  // column]] up to the next cell's start.
  std::vector<uint32_t> starts_;
  // The centres as whole numbers of units from (left_, top_) where they all
  // are (the map's dots lie on half kilometres, whole kilometres apart, and
  // a map is narrower than 65,536 km), else as they are given.
  struct Steps {
    uint16_t x, y;
  };
  struct Exact {
    double x, y;
  };
  std::vector<Steps> steps_;
  std::vector<Exact> exact_;
};
