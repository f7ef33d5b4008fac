// Sorting a list of surrounding parishes by distance from the centre, in the
// order of a selection sort that exchanges places (distance_order): ties go
// to the first nearest parish at or after the place being filled, so parishes
// at equal distances need not keep their file order. The list is put in that
// order in place.
#pragma once

#include <cstdint>
#include <vector>

#include "distance/distance_order.h"

// Puts `items` in the order that `order` gives (order[place] is the index of
// the item that goes to `place`, as distance_order gives it). Each item
// moves once, along the cycles of the order, so that no second copy of the
// list is needed; `order` is used up (each place done points at itself).
template <typename Item>
void apply_order(std::vector<Item>* items, std::vector<uint32_t>* order) {
  std::vector<Item>& list = *items;
  std::vector<uint32_t>& to = *order;
  for (uint32_t start = 0; start < to.size(); ++start) {
    if (to[start] == start) continue;
    Item item = list[start];
    uint32_t place = start;
    for (;;) {
      uint32_t from = to[place];
      to[place] = place;
      if (from == start) {
        list[place] = item;
        break;
      }
      list[place] = list[from];
      place = from;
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
