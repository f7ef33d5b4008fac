// The sort by distance: the order of a selection sort that exchanges node
// contents (ties included), the nodes and links left in place, and the
// progress it writes to standard output.
#include "distance/distance_sort.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gazetteer/parish_list.h"
#include "harness.h"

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
  p.next = nullptr;
  return p;
}

ParishList build_list(const std::vector<Parish>& parishes) {
  ListBuilder builder;
  for (const Parish& p : parishes) append_parish(&builder, p);
  return builder.head;
}

std::vector<Parish> contents(const Parish* list) {
  std::vector<Parish> out;
  for (; list != nullptr; list = list->next) out.push_back(*list);
  return out;
}

std::vector<const Parish*> nodes(const Parish* list) {
  std::vector<const Parish*> out;
  for (; list != nullptr; list = list->next) out.push_back(list);
  return out;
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

// Runs the sort with standard output captured and returns what it wrote;
// `reached`, when given, receives what had reached the file by the time the
// sort returned, before the capture's own flush.
std::string sort_capturing_output(ParishList list, const Parish& centre,
                                  std::string* reached = nullptr) {
  CapturedStdout capture;
  sort_list_by_distance(list, centre);
  if (reached != nullptr) *reached = read_file(capture.path);
  return capture.finish();
}

// The selection sort by exchange, written out plainly: for each place, the
// first strictly nearest parish at or after it changes places with it.
void reference_sort(std::vector<Parish>* parishes, const Parish& centre) {
  auto distance = [&](const Parish& p) {
    double dx = std::fabs(static_cast<double>(p.grid_x - centre.grid_x));
    double dy = std::fabs(static_cast<double>(p.grid_y - centre.grid_y));
    return std::sqrt(dx * dx + dy * dy);
  };
  std::vector<Parish>& v = *parishes;
  for (size_t p = 0; p < v.size(); ++p) {
    size_t best = p;
    double least = distance(v[p]);
    for (size_t q = p; q < v.size(); ++q) {
      if (distance(v[q]) < least) {
        best = q;
        least = distance(v[q]);
      }
    }
    std::swap(v[p], v[best]);
  }
}

std::string progress(int count) {
  std::string text = "Number of parishes : " + std::to_string(count) + "\n";
  for (int k = 1; k <= count; ++k) {
    char number[16];
    std::snprintf(number, sizeof number, "%4d", k);
    text += number;
  }
  return text + "\n";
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
    ParishList list = build_list(c.list);
    std::vector<const Parish*> before = nodes(list);
    std::string out = sort_capturing_output(list, CENTRE);
    EXPECT_EQ(names(contents(list)), c.sorted);
    // The nodes keep their places and links; only contents move.
    EXPECT_EQ(nodes(list), before);
    EXPECT_EQ(out, progress(static_cast<int>(c.list.size())));
    free_parish_list(list);
  }
}

TEST(DistanceSort, WritesTheCountThenEachPlacedNumberInFourCharacters) {
  ParishList list =
      build_list({make_parish("W", 104, 200), make_parish("X", 103, 200),
                  make_parish("Y", 102, 200), make_parish("Z", 101, 200)});
  std::string reached;
  EXPECT_EQ(sort_capturing_output(list, CENTRE, &reached),
            "Number of parishes : 4\n   1   2   3   4\n");
  // Each number is flushed as it is placed, so the count shows while a long
  // sort runs: at the end the last number has reached the file, whether or
  // not standard output is line-buffered.
  EXPECT_EQ(reached.substr(0, 39), "Number of parishes : 4\n   1   2   3   4");
  free_parish_list(list);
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
  ParishList list = build_list(parishes);
  std::string out = sort_capturing_output(list, CENTRE);
  reference_sort(&parishes, CENTRE);
  std::vector<Parish> sorted = contents(list);
  ASSERT_EQ(sorted.size(), parishes.size());
  size_t differing = 0;
  for (size_t k = 0; k < sorted.size(); ++k) {
    if (!same_data(sorted[k], parishes[k])) {
      if (differing++ == 0) {
        ADD_FAILURE() << "first difference at " << k << ": " << sorted[k].name
                      << " where the reference has " << parishes[k].name;
      }
    }
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(out, progress(13852));
  free_parish_list(list);
}

}  // namespace
