#include "distance/distance_sort.h"

#include <cstddef>
#include <new>

#include "distance/distance_order.h"

bool sort_list_by_distance(std::vector<Parish>* list,
                           std::vector<double>* distances) {
  std::vector<size_t> order;
  if (!distance_order(*distances, &order)) return false;
  try {
    std::vector<Parish> sorted_list;
    std::vector<double> sorted_distances;
    sorted_list.reserve(order.size());
    sorted_distances.reserve(order.size());
    for (size_t from : order) {
      sorted_list.push_back((*list)[from]);
      sorted_distances.push_back((*distances)[from]);
    }
    list->swap(sorted_list);
    distances->swap(sorted_distances);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
