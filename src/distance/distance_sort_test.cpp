// The sort by distance: a list put in the order of a selection sort that
// exchanges places (ties included), with every distance moving along with
// its parish.
#include "distance/distance_sort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "distance/distance_order.h"
#include "distance/selection_sort_reference.h"
#include "gazetteer/grid_distance.h"

namespace {

Parish make_parish(const std::string& name, int grid_x, int grid_y) {
  Parish p;
  std::memset(&p, 0, sizeof p);
  std::snprintf(p.name, sizeof p.name, "%-45s", name.c_str());
  // County, second county and map reference differ per parish, so a swap
  // that left a field behind shows.
  std::snprintf(p.county, sizeof p.county, "%.3s", name.c_str());
  std::snprintf(
      p.county2, sizeof p.county2, "%.3s",
      name.size() > 3 ? name.c_str() + name.size() - 3 : name.c_str());
  std::snprintf(p.map_ref, sizeof p.map_ref, "%06d",
                static_cast<int>(std::hash<std::string>()(name) % 1000000));
  p.grid_x = grid_x;
  p.grid_y = grid_y;
  p.grid_known = true;
  return p;
}

// The distances of the parishes from `centre`, as the radius scan gives them.
std::vector<double> distances_from(const std::vector<Parish>& parishes,
                                   const Parish& centre) {
  std::vector<double> out;
  for (const Parish& p : parishes) out.push_back(grid_distance(p, centre));
  return out;
}

// Puts `list` and its `distances` in their order by distance, as the tool
// puts its rows.
bool sort_by_distance(std::vector<Parish>* list,
                      std::vector<double>* distances) {
  std::vector<uint32_t> order;
  if (!distance_order(*distances, &order)) return false;
  std::vector<uint32_t> again = order;
  apply_order(list, &order);
  apply_order(distances, &again);
  return true;
}

// Sorts a copy of `parishes` with their distances from `centre`, and checks
// that each distance still belongs to its parish.
std::vector<Parish> sorted_by_distance(std::vector<Parish> parishes,
                                       const Parish& centre) {
  std::vector<double> distances = distances_from(parishes, centre);
  EXPECT_TRUE(sort_by_distance(&parishes, &distances));
  EXPECT_EQ(distances, distances_from(parishes, centre));
  return parishes;
}

std::vector<std::string> names(const std::vector<Parish>& parishes) {
  std::vector<std::string> out;
  for (const Parish& p : parishes) {
    std::string name = p.name;
    name.erase(name.find_last_not_of(' ') + 1);
    out.push_back(name);
  }
  return out;
}

bool same_data(const Parish& a, const Parish& b) {
  return std::strcmp(a.name, b.name) == 0 &&
         std::strcmp(a.county, b.county) == 0 &&
         std::strcmp(a.county2, b.county2) == 0 &&
         std::strcmp(a.map_ref, b.map_ref) == 0 && a.grid_x == b.grid_x &&
         a.grid_y == b.grid_y && a.grid_known == b.grid_known;
}

// The list in the order of the plain selection sort by distance from
// `centre`.
std::vector<Parish> reference_sorted(const std::vector<Parish>& parishes,
                                     const Parish& centre) {
  std::vector<Parish> sorted;
  for (uint32_t k : selection_sort_order(distances_from(parishes, centre))) {
    sorted.push_back(parishes[k]);
  }
  return sorted;
}

const Parish CENTRE = make_parish("CENTRE", 100, 200);

TEST(DistanceSort, OrdersTiesAsTheExchangesLeaveThem) {
  struct Case {
    const char* what;
    std::vector<Parish> list;
    std::vector<std::string> sorted;
  };
  const std::vector<Case> cases = {
      // 5.0, 5.0, 3.0 km: P1 and P3 change places, then P2 stays because P1
      // is not strictly nearer.
      {"5, 5, 3",
       {make_parish("P1", 103, 204), make_parish("P2", 104, 197),
        make_parish("P3", 103, 200)},
       {"P3", "P2", "P1"}},
      {"3, 3 stay",
       {make_parish("P1", 103, 200), make_parish("P2", 100, 197)},
       {"P1", "P2"}},
      {"empty", {}, {}},
      {"one parish", {make_parish("ONLY", 90, 190)}, {"ONLY"}},
      {"already sorted",
       {make_parish("A", 100, 200), make_parish("B", 101, 200),
        make_parish("C", 100, 198)},
       {"A", "B", "C"}},
      {"reversed, with opposite signs",
       {make_parish("FAR", -100, -200), make_parish("MID", 100, 230),
        make_parish("NEAR", 99, 201)},
       {"NEAR", "MID", "FAR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(names(sorted_by_distance(c.list, CENTRE)), c.sorted);
  }
}

TEST(DistanceSort, EveryFieldMovesWithItsParish) {
  const std::vector<Parish> list = {
      make_parish("WEST", 104, 200), make_parish("EAST", 103, 200),
      make_parish("NORTH", 102, 200), make_parish("SOUTH", 101, 200)};
  std::vector<Parish> sorted = sorted_by_distance(list, CENTRE);
  ASSERT_EQ(sorted.size(), 4u);
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(same_data(sorted[k], list[3 - k]));
  }
}

TEST(DistanceSort, OrdersByTheDistancesItIsGiven) {
  // All three stand on the same grid point: only the distances tell them
  // apart.
  std::vector<Parish> list = {make_parish("TWO", 1, 1),
                              make_parish("ONE", 1, 1),
                              make_parish("THREE", 1, 1)};
  std::vector<double> distances = {2.0, 1.0, 3.0};
  ASSERT_TRUE(sort_by_distance(&list, &distances));
  EXPECT_EQ(names(list), (std::vector<std::string>{"ONE", "TWO", "THREE"}));
  EXPECT_EQ(distances, (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST(DistanceSort, AWholeCountryListMatchesTheReferenceOrder) {
  // 13,852 parishes on a 40 km square around the centre: some 1,600 grid
  // points, so nearly every distance is shared by many parishes.
  std::mt19937 random(20240611);
  std::vector<Parish> parishes;
  for (int k = 0; k < 13852; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "PARISH %05d", k);
    int x = 80 + static_cast<int>(random() % 40);
    int y = 180 + static_cast<int>(random() % 40);
    parishes.push_back(make_parish(name, x, y));
  }
  std::vector<Parish> sorted = sorted_by_distance(parishes, CENTRE);
  std::vector<Parish> reference = reference_sorted(parishes, CENTRE);
  ASSERT_EQ(sorted.size(), reference.size());
  size_t differing = 0;
  for (size_t k = 0; k < sorted.size(); ++k) {
    if (!same_data(sorted[k], reference[k])) {
      if (differing++ == 0) {
        ADD_FAILURE() << "first difference at " << k << ": " << sorted[k].name
                      << " where the reference has " << reference[k].name;
      }
    }
  }
  EXPECT_EQ(differing, 0u);
}

}  // namespace
