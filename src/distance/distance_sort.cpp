#include "distance/distance_sort.h"

#include <cstdint>
#include <new>

#include "distance/distance_order.h"

bool sort_list_by_distance(std::vector<Parish>* list,
                           std::vector<double>* distances) {
  std::vector<uint32_t> order;
  if (!distance_order(*distances, &order)) return false;
  // Gathered into new arrays in their new order: each parish is read once
  // where it lies and written once where it goes, in order, instead of
  // being moved about along the order's cycles.
  std::vector<Parish> parishes;
  std::vector<double> sorted_distances;
  try {
    parishes.reserve(order.size());
    sorted_distances.reserve(order.size());
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (uint32_t from : order) {
    parishes.push_back((*list)[from]);
    sorted_distances.push_back((*distances)[from]);
  }
  list->swap(parishes);
  distances->swap(sorted_distances);
  return true;
}
