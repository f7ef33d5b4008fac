#include "distance/distance_sort.h"

#include <cstdint>

#include "distance/distance_order.h"

bool sort_list_by_distance(std::vector<Parish>* list,
                           std::vector<double>* distances) {
  std::vector<uint32_t> order;
  if (!distance_order(*distances, &order)) return false;
  // Each parish moves once, following the cycles of the order, so that the
  // sort needs no second copy of the list; a place done is marked by order
  // pointing at itself.
  std::vector<Parish>& parishes = *list;
  std::vector<double>& d = *distances;
  for (uint32_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) continue;
    Parish parish = parishes[start];
    double distance = d[start];
    uint32_t place = start;
    for (;;) {
      uint32_t from = order[place];
      order[place] = place;
      if (from == start) {
        parishes[place] = parish;
        d[place] = distance;
        break;
      }
      parishes[place] = parishes[from];
      d[place] = d[from];
      place = from;
    }
  }
  return true;
}
