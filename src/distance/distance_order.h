// The order in which the sort by distance leaves a list, computed in
// O(n log n) from the distances alone, so that long lists sort quickly while
// parishes at equal distances end up exactly where the exchanges put them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Distances read where they lie: `count` of them, the first at `first` and
// each `stride` bytes after the one before, so that a list of rows is
// ordered by the distances it holds without a copy of them.
struct DistanceView {
  const unsigned char* first = nullptr;
  size_t count = 0;
  size_t stride = sizeof(double);

  size_t size() const { return count; }
  double operator[](size_t k) const {
    double d;
    std::memcpy(&d, first + k * stride, sizeof d);
    return d;
  }
};

// The view of a list of distances.
inline DistanceView distance_view(const std::vector<double>& distances) {
  return {.first = reinterpret_cast<const unsigned char*>(distances.data()),
          .count = distances.size()};
}

// The view of the distances that `field` holds in each of `rows`.
template <typename Row>
DistanceView distance_view(const std::vector<Row>& rows, double Row::*field) {
  if (rows.empty()) return {};
  return {
      .first = reinterpret_cast<const unsigned char*>(&(rows.front().*field)),
      .count = rows.size(),
      .stride = sizeof(Row)};
}

// Fills `order` with the permutation that a selection sort by exchange
// leaves: order[position] is the index in `distances` of the item that ends
// at `position`, where for each position in turn the first item at or after
// it with the strictly least distance changes places with it. Equal
// distances therefore need not keep their original order. No distance may
// be NaN. An empty input gives an empty order. Returns false, with `order`
// emptied, when the heap refuses the work space (12 bytes an item, the
// order included, and at most 320 KB besides). Positions are counted in 31
// bits; a longer list is refused like an exhausted heap.
bool distance_order(const DistanceView& distances,
                    std::vector<uint32_t>* order);
bool distance_order(const std::vector<double>& distances,
                    std::vector<uint32_t>* order);
