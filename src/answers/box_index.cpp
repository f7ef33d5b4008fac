/*
 * Files each box under every grid cell it touches, so an overlap test compares a new box only with
 * those sharing a cell.
 */
#include "answers/box_index.h"

#include <cmath>

namespace {

// Going through uint32_t keeps a negative row from spilling its sign into the column half.
uint64_t cell_key(long column, long row) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) |
         static_cast<uint32_t>(row);
}

}  // namespace

BoxIndex::BoxIndex(double cell) : cell_(cell > 0 ? cell : 1) {}

template <typename Visit>
void BoxIndex::each_cell(const MapBox& box, Visit visit) const {
  // floor, not a bare cast: -0.5 belongs to cell -1, while truncation would give 0.
  long left = static_cast<long>(std::floor(box.left / cell_));
  long right = static_cast<long>(std::floor(box.right / cell_));
  long top = static_cast<long>(std::floor(box.top / cell_));
  long bottom = static_cast<long>(std::floor(box.bottom / cell_));
  for (long column = left; column <= right; ++column) {
    for (long row = top; row <= bottom; ++row) visit(cell_key(column, row));
  }
}

void BoxIndex::add(const MapBox& box) {
  uint32_t index = static_cast<uint32_t>(boxes_.size());
  boxes_.push_back(box);
  each_cell(box, [&](uint64_t key) { cells_[key].push_back(index); });
}

bool BoxIndex::overlaps(const MapBox& box) const {
  bool found = false;
  each_cell(box, [&](uint64_t key) {
    // each_cell cannot be stopped, so later cells are skipped here.
    if (found) return;
    auto cell = cells_.find(key);
    if (cell == cells_.end()) return;
    for (uint32_t i : cell->second) {
      if (boxes_[i].overlaps(box)) {
        found = true;
        return;
      }
    }
  });
  return found;
}
