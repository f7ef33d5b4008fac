// The order of the sort by distance computed from the distances alone: the
// same order as a selection sort by exchange, ties included, on hand-worked
// lists and on many random lists full of equal distances.
#include "distance/distance_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "distance/selection_sort_reference.h"

namespace {

// The order worked out; whatever `order` held before is replaced.
std::vector<uint32_t> order_of(const std::vector<double>& distances) {
  std::vector<uint32_t> order = {99};
  EXPECT_TRUE(distance_order(distances, &order));
  return order;
}

TEST(DistanceOrder, HandWorkedListsWhereTiesLeaveFileOrder) {
  struct Case {
    const char* what;
    std::vector<double> distances;
    std::vector<uint32_t> order;
  };
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"one item", {7.5}, {0}},
      // The first and last items change places; the second then stays, as
      // the first is not strictly nearer. A stable sort would give 2, 0, 1.
      {"5, 5, 3", {5.0, 5.0, 3.0}, {2, 1, 0}},
      // Ties that need no exchange keep their order.
      {"3, 3", {3.0, 3.0}, {0, 1}},
      // Item 0 is displaced to place 1, then to place 3, behind item 2. A
      // stable sort would give 1, 3, 0, 2, 4.
      {"2, 1, 2, 1, 2", {2.0, 1.0, 2.0, 1.0, 2.0}, {1, 3, 2, 0, 4}},
      // Item 0 is displaced to the last place and stays behind its equals.
      {"3, 1, 3, 3, 0", {3.0, 1.0, 3.0, 3.0, 0.0}, {4, 1, 2, 3, 0}},
      // Minus and plus zero are equal distances.
      {"0, -0, 0", {0.0, -0.0, 0.0}, {0, 1, 2}},
      {"all equal", {4.0, 4.0, 4.0, 4.0}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(selection_sort_order(c.distances), c.order);  // the cases hold
    EXPECT_EQ(order_of(c.distances), c.order);
  }
}

TEST(DistanceOrder, MatchesTheSelectionSortOnRandomListsFullOfTies) {
  std::mt19937 random(1963);
  struct Kind {
    const char* what;
    std::function<double()> draw;
  };
  const std::vector<double> few = {0.0, -0.0, 1.5, 2.0, 2.0000000001, 9.0};
  const std::vector<Kind> kinds = {
      {"a few values", [&] { return few[random() % few.size()]; }},
      // Distances of grid points near a centre: square roots of whole
      // numbers, many of them shared.
      {"square roots of integers",
       [&] {
         double dx = static_cast<double>(random() % 30);
         double dy = static_cast<double>(random() % 30);
         return std::sqrt(dx * dx + dy * dy);
       }},
      {"all equal", [] { return 12.25; }},
      // Distances apart by less than single precision tells apart, with
      // ties among them.
      {"closer than single precision",
       [&] { return 100.0 + static_cast<double>(random() % 50) * 1e-9; }},
      {"mostly distinct",
       [&] { return static_cast<double>(random() % 1000000) / 7.0; }},
      // A few far outliers and negatives: most distances share one bucket
      // of the span, more of them in the longest list than are sorted in
      // the cache.
      {"crowded with outliers",
       [&] {
         uint32_t r = static_cast<uint32_t>(random());
         if (r % 500 == 0) return r % 2 == 0 ? 1e300 : -1e300;
         return static_cast<double>(r % 100) / 3.0;
       }},
      // Infinite distances lie beyond the span of the finite ones.
      {"with infinities",
       [&] {
         uint32_t r = static_cast<uint32_t>(random());
         if (r % 300 == 0) return std::numeric_limits<double>::infinity();
         return static_cast<double>(r % 1000) / 9.0;
       }},
  };
  // Many short lists, some longer ones, a few spread over several buckets
  // and one with more equal or crowded distances than are sorted in the
  // cache.
  const std::vector<std::pair<size_t, int>> sizes = {
      {64, 400}, {1000, 30}, {5000, 2}, {10000, 1}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    for (const auto& [largest, lists] : sizes) {
      for (int l = 0; l < lists; ++l) {
        size_t n = lists > 2 ? random() % (largest + 1) : largest;
        std::vector<double> distances(n);
        for (double& d : distances) d = kind.draw();
        ASSERT_EQ(order_of(distances), selection_sort_order(distances))
            << n << " items";
      }
    }
  }
}

}  // namespace

namespace {

// A long list is sorted by the bits of the distances, where
// minus zero and zero differ: as distances they are equal, and must be
// placed together, as the exchanges place them.
TEST(DistanceOrder, MinusZeroAndZeroAreOneDistanceInALongList) {
  std::vector<double> distances;
  for (int k = 0; k < 6000; ++k) {
    distances.push_back(k % 3 == 0 ? -0.0 : k % 3 == 1 ? 0.0 : 1.0 + k % 7);
  }
  EXPECT_EQ(order_of(distances), selection_sort_order(distances));
}

}  // namespace

namespace {

// Distances read inside the rows that hold them give the order of the same
// distances copied into a list.
TEST(DistanceOrder, DistancesReadInPlaceGiveTheOrderOfACopy) {
  struct Row {
    char before[13];
    double distance;
    char after[5];
  };
  std::mt19937 random(17);
  for (size_t n : {size_t{0}, size_t{1}, size_t{300}, size_t{9000}}) {
    std::vector<Row> rows(n);
    std::vector<double> copy;
    for (Row& row : rows) {
      row.distance = static_cast<double>(random() % 400) / 4.0;
      copy.push_back(row.distance);
    }
    DistanceView view = distance_view(rows, &Row::distance);
    std::vector<uint32_t> in_place;
    std::vector<uint32_t> copied;
    ASSERT_TRUE(distance_order(view, &in_place));
    ASSERT_TRUE(distance_order(copy, &copied));
    EXPECT_EQ(in_place, copied) << n << " rows";
    EXPECT_EQ(in_place, selection_sort_order(copy)) << n << " rows";
  }
}

}  // namespace

namespace {

// Positions are counted in 31 bits: a longer list is refused, as a heap
// that cannot supply the work space is, before any distance is read.
TEST(DistanceOrder, AListTooLongForItsPositionsIsRefusedWithAnEmptyOrder) {
  DistanceView too_long;
  too_long.count = (size_t{1} << 31) + 1;  // never read: `first` is null
  std::vector<uint32_t> order = {7, 8, 9};
  EXPECT_FALSE(distance_order(too_long, &order));
  EXPECT_TRUE(order.empty());
}

}  // namespace
