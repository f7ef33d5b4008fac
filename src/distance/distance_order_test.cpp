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

namespace {

// The selection sort by exchange, written out plainly: for each place, the
// first strictly nearest item at or after it changes places with it.
std::vector<size_t> selection_order(const std::vector<double>& distances) {
  std::vector<size_t> items(distances.size());
  for (size_t k = 0; k < items.size(); ++k) items[k] = k;
  for (size_t p = 0; p < items.size(); ++p) {
    size_t best = p;
    double least = distances[items[p]];
    for (size_t q = p; q < items.size(); ++q) {
      if (distances[items[q]] < least) {
        best = q;
        least = distances[items[q]];
      }
    }
    std::swap(items[p], items[best]);
  }
  return items;
}

// The order worked out whole, checked against the same order worked out a
// stretch at a time: the order must not move after the first count of
// settled places and must have its full length from the second; the counts
// must rise from 0 to all of them, and cover places that already hold their
// final items.
std::vector<size_t> order_of(const std::vector<double>& distances) {
  std::vector<uint32_t> order = {99};  // anything held before is replaced
  EXPECT_TRUE(distance_order(distances, &order));
  std::vector<uint32_t> stepwise = {98};
  std::vector<size_t> counts;
  std::vector<std::vector<uint32_t>> settled_places;
  const uint32_t* where = nullptr;
  EXPECT_TRUE(
      distance_order(distance_view(distances), &stepwise, [&](size_t placed) {
        if (counts.empty()) {
          where = stepwise.data();
        } else {
          EXPECT_EQ(stepwise.data(), where) << "the order moved";
          EXPECT_EQ(stepwise.size(), distances.size());
        }
        counts.push_back(placed);
        settled_places.emplace_back(
            stepwise.begin(),
            stepwise.begin() +
                static_cast<std::ptrdiff_t>(std::min(placed, stepwise.size())));
      }));
  EXPECT_EQ(stepwise, order);
  EXPECT_FALSE(counts.empty());
  if (!counts.empty()) {
    EXPECT_EQ(counts.front(), 0u);
    EXPECT_EQ(counts.back(), distances.size());
  }
  for (size_t k = 0; k < counts.size(); ++k) {
    if (k > 0) {
      EXPECT_LT(counts[k - 1], counts[k]);
    }
    EXPECT_TRUE(std::equal(settled_places[k].begin(), settled_places[k].end(),
                           order.begin()))
        << "places settled at the count " << counts[k] << " changed later";
  }
  return std::vector<size_t>(order.begin(), order.end());
}

TEST(DistanceOrder, HandWorkedListsWhereTiesLeaveFileOrder) {
  struct Case {
    const char* what;
    std::vector<double> distances;
    std::vector<size_t> order;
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
    EXPECT_EQ(selection_order(c.distances), c.order);  // the cases hold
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
      // A few far outliers and negatives: most distances share one stretch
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
  // Many short lists, some longer ones, a few spread over several stretches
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
        ASSERT_EQ(order_of(distances), selection_order(distances))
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
  EXPECT_EQ(order_of(distances), selection_order(distances));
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
    EXPECT_EQ(std::vector<size_t>(in_place.begin(), in_place.end()),
              selection_order(copy))
        << n << " rows";
  }
}

}  // namespace
