#include "distance/distance_sort.h"

#include <cstdio>
#include <vector>

#include "distance/grid_distance.h"

void sort_list_by_distance(ParishList list, const Parish& centre) {
  // Each node's distance is computed once and moves with its contents, so the
  // quadratic search for the nearest node compares plain numbers; the order
  // is that of comparing freshly computed distances.
  std::vector<Parish*> nodes;
  std::vector<double> distances;
  for (Parish* p = list; p != nullptr; p = p->next) {
    nodes.push_back(p);
    distances.push_back(grid_distance(*p, centre));
  }
  const size_t n = nodes.size();
  std::printf("Number of parishes : %d\n", static_cast<int>(n));
  for (size_t i = 0; i < n; ++i) {
    size_t best = i;
    double least = distances[i];
    for (size_t j = i; j < n; ++j) {
      if (distances[j] < least) {
        best = j;
        least = distances[j];
      }
    }
    swap_parishes(nodes[i], nodes[best]);
    distances[best] = distances[i];
    distances[i] = least;
    std::printf("%4d", static_cast<int>(i + 1));
    std::fflush(stdout);
  }
  std::printf("\n");
}
