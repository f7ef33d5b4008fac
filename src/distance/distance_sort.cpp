#include "distance/distance_sort.h"

#include <cstdio>
#include <cstdlib>

#include "distance/grid_distance.h"

void sort_list_by_distance(ParishList list, const Parish& centre) {
  int n = count_parishes(list);
  std::printf("Number of parishes : %d\n", n);
  // Each node's distance is computed once and moves with its contents, so the
  // quadratic search for the nearest node compares plain numbers; the order
  // is the one that comparing freshly computed distances gives.
  Parish** nodes = static_cast<Parish**>(allocate_or_exit(n * sizeof(Parish*)));
  double* distances =
      static_cast<double*>(allocate_or_exit(n * sizeof(double)));
  int i = 0;
  for (Parish* p = list; p != nullptr; p = p->next, ++i) {
    nodes[i] = p;
    distances[i] = grid_distance(*p, centre);
  }
  for (i = 0; i < n; ++i) {
    int best = i;
    double least = distances[i];
    for (int j = i; j < n; ++j) {
      if (distances[j] < least) {
        best = j;
        least = distances[j];
      }
    }
    swap_parishes(nodes[i], nodes[best]);
    distances[best] = distances[i];
    distances[i] = least;
    std::printf("%4d", i + 1);
    std::fflush(stdout);
  }
  std::printf("\n");
  std::free(distances);
  std::free(nodes);
}
