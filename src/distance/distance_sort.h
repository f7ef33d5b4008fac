// Sorting a list of surrounding parishes by distance from the centre, in the
// order of a selection sort by exchange (distance_order): ties go to the
// first nearest parish at or after the position being filled, so parishes at
// equal distances need not keep their file order. The list is put in that
// order in place.
#pragma once

#include <cstdint>
#include <vector>

#include "distance/distance_order.h"

// Puts `items` in the order that the permutation `order` gives
// (order[position] is the index of the item that goes to `position`, as
// distance_order gives it). Each item moves once, along the permutation's
// cycles, so that no second copy of the list is needed; `order` is used up
// (each position done points at itself).
template <typename Item>
void apply_order(std::vector<Item>* items, std::vector<uint32_t>* order) {
  std::vector<Item>& list = *items;
  std::vector<uint32_t>& to = *order;
  for (uint32_t start = 0; start < to.size(); ++start) {
    if (to[start] == start) continue;
    Item item = list[start];
    uint32_t position = start;
    for (;;) {
      uint32_t from = to[position];
      to[position] = position;
      if (from == start) {
        list[position] = item;
        break;
      }
      list[position] = list[from];
      position = from;
    }
  }
}

// Puts `items` in their order by `distances` (one an item, read where they
// lie, in `items` themselves if need be). False, with `items` unchanged,
// when the heap cannot supply the order.
template <typename Item>
bool sort_by_distance(std::vector<Item>* items, const DistanceView& distances) {
  std::vector<uint32_t> order;
  if (!distance_order(distances, &order)) return false;
  apply_order(items, &order);
  return true;
}
