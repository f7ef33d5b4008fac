#include "distance/distance_sort.h"

#include <cstddef>
#include <utility>

bool sort_list_by_distance(std::vector<Parish>* list,
                           std::vector<double>* distances) {
  std::vector<Parish>& parishes = *list;
  std::vector<double>& d = *distances;
  size_t n = parishes.size();
  for (size_t i = 0; i < n; ++i) {
    size_t best = i;
    for (size_t j = i; j < n; ++j) {
      if (d[j] < d[best]) best = j;
    }
    std::swap(parishes[i], parishes[best]);
    std::swap(d[i], d[best]);
  }
  return true;
}
