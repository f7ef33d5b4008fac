// The selection sort by exchange written out plainly, for the tests only:
// the order that the sort by distance must reproduce, ties included. It
// takes n(n+1)/2 comparisons, which is why the program does not use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

// The permutation that the selection sort leaves: for each position in
// turn, the first item at or after it with the strictly least distance
// changes places with it. order[position] is the index in `distances` of
// the item that ends there.
inline std::vector<uint32_t> selection_sort_order(
    const std::vector<double>& distances) {
  std::vector<double> sorted = distances;
  std::vector<uint32_t> order(sorted.size());
  std::iota(order.begin(), order.end(), 0u);
  // Through a pointer, so that an unoptimised build of the tests is not
  // slowed by a call for every comparison.
  double* d = sorted.data();
  const size_t n = sorted.size();
  for (size_t p = 0; p < n; ++p) {
    size_t best = p;
    double least = d[p];
    for (size_t q = p + 1; q < n; ++q) {
      if (d[q] < least) {
        best = q;
        least = d[q];
      }
    }
    std::swap(d[p], d[best]);
    std::swap(order[p], order[best]);
  }
  return order;
}
