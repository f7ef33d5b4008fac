// The sort on a thread of its own: the rows read one by one while it runs
// are the rows of the order worked out whole, whatever the ring's size, and
// a table that stops early or reads nothing still gets the whole order.
#include "app/background_sort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "distance/distance_order.h"
#include "gazetteer/grid_distance.h"

namespace {

// Parishes on a small grid, so that many lie at one distance from the
// centre, with their distances from it.
struct List {
  std::vector<Parish> parishes;
  std::vector<double> distances;
};

List grid_list(size_t n, uint32_t seed) {
  std::mt19937 random(seed);
  Parish centre = {};
  centre.grid_x = 20;
  centre.grid_y = 20;
  centre.grid_known = true;
  List list;
  for (size_t k = 0; k < n; ++k) {
    Parish p = {};
    std::snprintf(p.name, sizeof p.name, "PARISH %zu", k);
    p.grid_x = static_cast<int32_t>(random() % 41);
    p.grid_y = static_cast<int32_t>(random() % 41);
    p.grid_known = true;
    list.parishes.push_back(p);
    list.distances.push_back(grid_distance(centre, p));
  }
  return list;
}

std::vector<uint32_t> whole_order(const List& list) {
  std::vector<uint32_t> order;
  EXPECT_TRUE(distance_order(list.distances, &order));
  return order;
}

TEST(BackgroundSort, RowsReadWhileItRunsAreTheSortedList) {
  const std::vector<size_t> sizes = {0, 1, 5, 5000, 20000};
  const std::vector<size_t> rings = {1, 7, 4096, BackgroundSort::RING_ROWS};
  // On three processors the rows are copied on a thread of their own; on
  // two or one, on the order's thread, and on one no wait watches.
  for (unsigned processors : {3u, 2u, 1u}) {
    for (size_t n : sizes) {
      List list = grid_list(n, static_cast<uint32_t>(n));
      std::vector<uint32_t> expected = whole_order(list);
      for (size_t ring : rings) {
        SCOPED_TRACE(std::to_string(n) + " parishes, ring of " +
                     std::to_string(ring) + ", " + std::to_string(processors) +
                     " processors");
        BackgroundSort sorting(list.parishes, list.distances, ring, processors);
        ASSERT_TRUE(sorting.started());
        for (size_t row = 0; row < n; ++row) {
          const Parish& parish = sorting.row(row);
          ASSERT_EQ(std::string(parish.name),
                    std::string(list.parishes[expected[row]].name))
              << "row " << row;
        }
        std::vector<uint32_t> order;
        sorting.finish(&order);
        EXPECT_EQ(order, expected);
      }
    }
  }
}

TEST(BackgroundSort, ATableThatStopsEarlyOrReadsNothingGetsTheWholeOrder) {
  List list = grid_list(30000, 7);
  std::vector<uint32_t> expected = whole_order(list);
  for (unsigned processors : {3u, 2u}) {
    for (size_t read : {size_t{0}, size_t{1}, size_t{10}, size_t{9000}}) {
      SCOPED_TRACE(std::to_string(read) + " rows read, " +
                   std::to_string(processors) + " processors");
      BackgroundSort sorting(list.parishes, list.distances, 3, processors);
      ASSERT_TRUE(sorting.started());
      for (size_t row = 0; row < read; ++row) {
        EXPECT_EQ(std::string(sorting.row(row).name),
                  std::string(list.parishes[expected[row]].name));
      }
      std::vector<uint32_t> order;
      sorting.finish(&order);
      EXPECT_EQ(order, expected);
    }
  }
  // Ended without finish(): the thread is stopped and joined.
  BackgroundSort abandoned(list.parishes, list.distances, 3);
  EXPECT_TRUE(abandoned.started());
  EXPECT_EQ(std::string(abandoned.row(0).name),
            std::string(list.parishes[expected[0]].name));
}

}  // namespace
