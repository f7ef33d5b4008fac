#include "distance/distance_order.h"

#include <algorithm>
#include <new>

// Within one distance the exchanges place the items in the order of the
// places they hold when the first of them is placed: every item already
// placed is nearer and stands before them, and each exchange moves the
// displaced, farther item to the place just emptied, so the places of the
// rest of the group do not change. Walking the groups in increasing distance
// while tracking which item holds which place reproduces every exchange.
bool distance_order(const std::vector<double>& distances,
                    std::vector<size_t>* order) {
  order->clear();
  try {
    const size_t n = distances.size();
    std::vector<size_t> by_distance(n);
    for (size_t k = 0; k < n; ++k) by_distance[k] = k;
    std::sort(by_distance.begin(), by_distance.end(),
              [&](size_t a, size_t b) { return distances[a] < distances[b]; });
    std::vector<size_t> item_at(n);
    std::vector<size_t> place_of(n);
    for (size_t k = 0; k < n; ++k) {
      item_at[k] = k;
      place_of[k] = k;
    }
    std::vector<size_t> group_places;
    size_t next_place = 0;
    for (size_t start = 0; start < n;) {
      size_t end = start + 1;
      while (end < n &&
             !(distances[by_distance[start]] < distances[by_distance[end]])) {
        ++end;
      }
      group_places.clear();
      for (size_t k = start; k < end; ++k) {
        group_places.push_back(place_of[by_distance[k]]);
      }
      std::sort(group_places.begin(), group_places.end());
      for (size_t from : group_places) {
        size_t placed = item_at[from];
        size_t displaced = item_at[next_place];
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
