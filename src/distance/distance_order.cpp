#include "distance/distance_order.h"

#include <algorithm>
#include <new>
#include <utility>

// Within one distance the exchanges place the items in the order of the
// places they hold when the first of them is placed: every item already
// placed is nearer and stands before them, and each exchange moves the
// displaced, farther item to the place just emptied, so the places of the
// rest of the group do not change. Walking the groups in increasing distance
// while tracking which item holds which place reproduces every exchange.
bool distance_order(const std::vector<double>& distances,
                    std::vector<uint32_t>* order) {
  order->clear();
  if (distances.size() > UINT32_MAX) return false;
  try {
    const uint32_t n = static_cast<uint32_t>(distances.size());
    // The items by distance, nearest first, equal distances in any order:
    // pairs sort faster than indices into the distances.
    std::vector<std::pair<double, uint32_t>> by_distance(n);
    for (uint32_t k = 0; k < n; ++k) by_distance[k] = {distances[k], k};
    std::sort(
        by_distance.begin(), by_distance.end(),
        [](const std::pair<double, uint32_t>& a,
           const std::pair<double, uint32_t>& b) { return a.first < b.first; });
    std::vector<uint32_t> item_at(n);
    std::vector<uint32_t> place_of(n);
    for (uint32_t k = 0; k < n; ++k) {
      item_at[k] = k;
      place_of[k] = k;
    }
    std::vector<uint32_t> group_places;
    uint32_t next_place = 0;
    for (uint32_t start = 0; start < n;) {
      uint32_t end = start + 1;
      while (end < n && !(by_distance[start].first < by_distance[end].first)) {
        ++end;
      }
      group_places.clear();
      for (uint32_t k = start; k < end; ++k) {
        group_places.push_back(place_of[by_distance[k].second]);
      }
      std::sort(group_places.begin(), group_places.end());
      for (uint32_t from : group_places) {
        uint32_t placed = item_at[from];
        uint32_t displaced = item_at[next_place];
        item_at[next_place] = placed;
        place_of[placed] = next_place;
        item_at[from] = displaced;
        place_of[displaced] = from;
        ++next_place;
      }
      start = end;
    }
    order->swap(item_at);
    return true;
  } catch (const std::bad_alloc&) {
    order->clear();
    return false;
  }
}
