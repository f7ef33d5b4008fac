/*
 * Checks the graph of neighbouring counties and its colouring, first on graphs written out by
 * hand, then on random ones, the sample and made-up gazetteers. The hand-made graphs go straight
 * to the colouring, so their expected number of colours is known. Gazetteers go through the whole
 * path: cells, adjacency, colouring and the map by county code, with the quick adjacency compared
 * against the one taken from the cells. Random inputs come from fixed seeds, so that a failure can
 * be repeated from the seed in its trace.
 */
#include "cells/county_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "answers/county_colours.h"
#include "cells/cell_test_fixtures.h"

namespace {

// Builds a graph without any cells. Codes run AA, AB and so on (27 gives BB), so index order is
// code order, as CountyAdjacency requires. Each edge is given once and entered at both ends, then
// the lists are sorted.
CountyAdjacency graph_of(size_t n,
                         const std::vector<std::pair<size_t, size_t>>& edges) {
  CountyAdjacency g;
  for (size_t i = 0; i < n; ++i) {
    g.counties.push_back(std::string(1, static_cast<char>('A' + i / 26)) +
                         static_cast<char>('A' + i % 26));
  }
  g.neighbours.resize(n);
  for (auto [a, b] : edges) {
    g.neighbours[a].push_back(b);
    g.neighbours[b].push_back(a);
  }
  for (auto& l : g.neighbours) std::sort(l.begin(), l.end());
  return g;
}

// Neighbours that share a colour, each pair once.
size_t clashes(const CountyAdjacency& g, const std::vector<size_t>& colour) {
  size_t n = 0;
  // Each border is in the lists of both its counties; counting it only from the lower index keeps
  // one clash from counting as two.
  for (size_t i = 0; i < g.counties.size(); ++i) {
    for (size_t j : g.neighbours[i])
      n += (j > i && colour[i] == colour[j]) ? 1 : 0;
  }
  return n;
}

// Every pair once, lower index first: 8 counties give 28 edges.
std::vector<std::pair<size_t, size_t>> complete(size_t n) {
  std::vector<std::pair<size_t, size_t>> e;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) e.push_back({i, j});
  }
  return e;
}

TEST(CountyGraph, CountiesInARowNeighbourTheNextOnly) {
  ParishCells cells;
  // Sites stand 5 km apart in a row, so AAA meets BBB only where A2 and B1 touch, halfway at x = 8
  // km. The borders A1 to A2 and B1 to B2 lie within one county and must not make it its own
  // neighbour.
  CellsResult r = build_parish_cells(
      {cell_parish("A1", "AAA", 0, 0, 1), cell_parish("A2", "AAA", 5, 0, 2),
       cell_parish("B1", "BBB", 10, 0, 3), cell_parish("B2", "BBB", 15, 0, 4),
       cell_parish("C1", "CCC", 20, 0, 5)},
      CellOptions{}, &cells);
  ASSERT_TRUE(r.ok()) << r.message;
  CountyAdjacency g = county_adjacency(cells);
  EXPECT_EQ(g.counties, (std::vector<std::string>{"AAA", "BBB", "CCC"}));
  EXPECT_EQ(g.neighbours[0], std::vector<size_t>{1});
  EXPECT_EQ(g.neighbours[1], (std::vector<size_t>{0, 2}));
  EXPECT_EQ(g.neighbours[2], std::vector<size_t>{1});
}

TEST(CountyGraph, NeighboursGetDifferentColoursWherePossible) {
  struct Case {
    const char* graph;
    size_t counties;
    std::vector<std::pair<size_t, size_t>> edges;
    size_t colours_used;
  };
  const Case cases[] = {
      {"no borders", 4, {}, 1},
      {"a path", 4, {{0, 1}, {1, 2}, {2, 3}}, 2},
      {"a triangle", 3, {{0, 1}, {1, 2}, {0, 2}}, 3},
      {"an odd ring", 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}}, 3},
      {"a wheel of five",
       6,
       {{0, 1},
        {1, 2},
        {2, 3},
        {3, 4},
        {4, 0},
        {5, 0},
        {5, 1},
        {5, 2},
        {5, 3},
        {5, 4}},
       4},
      {"eight all touching", 8, complete(8), 8},
      // A crown graph, where colouring in code order alone takes four.
      {"a crown",
       8,
       {{0, 3},
        {0, 5},
        {0, 7},
        {2, 1},
        {2, 5},
        {2, 7},
        {4, 1},
        {4, 3},
        {4, 7},
        {6, 1},
        {6, 3},
        {6, 5}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graph);
    CountyAdjacency g = graph_of(c.counties, c.edges);
    std::vector<size_t> colour = colour_county_graph(g, PALETTE_SIZE);
    ASSERT_EQ(colour.size(), c.counties);
    EXPECT_EQ(clashes(g, colour), 0u);
    // The highest index plus one is the number of colours used, because the colouring takes the
    // lowest free colour and so leaves no gaps.
    EXPECT_EQ(*std::max_element(colour.begin(), colour.end()) + 1,
              c.colours_used);
    EXPECT_EQ(colour_county_graph(g, PALETTE_SIZE), colour);
  }
}

TEST(CountyGraph, NineAllTouchingShareOneColourOnce) {
  // Eight colours cannot serve nine counties that all touch. Eight of them can be coloured in
  // 40320 ways, more than the search's 20000 steps, so it gives up and the fallback runs: the
  // first eight get different colours, and the ninth finds each used once and takes the lowest,
  // which makes one clash.
  CountyAdjacency g = graph_of(9, complete(9));
  std::vector<size_t> colour = colour_county_graph(g, PALETTE_SIZE);
  EXPECT_EQ(clashes(g, colour), 1u);
  EXPECT_LT(*std::max_element(colour.begin(), colour.end()), PALETTE_SIZE);
}

// Graphs made to be coloured with few colours (each county given one at
// random, borders only between different ones), where taking the hardest
// county first is not always enough.
TEST(CountyGraph, GraphsThatFewColoursAllowGetThem) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    const size_t n = 40, colours = 3;
    std::vector<size_t> planted(n);
    // Planting a colouring first proves that one with three colours exists, so a clash below means
    // that the search did not find it within its steps. The mt19937 sequence is fixed by the
    // standard, so a seed gives the same graph on every platform.
    for (size_t& c : planted) c = random() % colours;
    std::vector<std::pair<size_t, size_t>> edges;
    for (size_t a = 0; a < n; ++a) {
      for (size_t b = a + 1; b < n; ++b) {
        if (planted[a] != planted[b] && random() % 100 < 20)
          edges.push_back({a, b});
      }
    }
    CountyAdjacency g = graph_of(n, edges);
    std::vector<size_t> colour = colour_county_graph(g, colours);
    EXPECT_EQ(clashes(g, colour), 0u);
    for (size_t c : colour) EXPECT_LT(c, colours);
  }
}

// Runs one gazetteer through both ways of getting the adjacency and both ways of getting colours
// by code, and requires them to agree exactly. Asserts here leave only this helper, not the test
// that called it.
void expect_sound_colours(const std::vector<Parish>& parishes,
                          std::shared_ptr<const CoastOutline> coast) {
  CellOptions options;
  options.coast = std::move(coast);
  ParishCells cells;
  CellsResult r = build_parish_cells(parishes, options, &cells);
  ASSERT_TRUE(r.ok()) << r.message;
  CountyAdjacency g = county_adjacency(cells);
  // Worked out from the borders between counties alone, the same.
  CountyAdjacency quick;
  r = build_county_adjacency(parishes, options, &quick);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(quick.counties, g.counties);
  EXPECT_EQ(quick.neighbours, g.neighbours);
  std::vector<size_t> colour = colour_county_graph(g, PALETTE_SIZE);
  EXPECT_EQ(clashes(g, colour), 0u);
  for (size_t c : colour) EXPECT_LT(c, PALETTE_SIZE);
  std::map<std::string, size_t> by_code;
  r = gazetteer_county_colours(parishes, options, &by_code);
  ASSERT_TRUE(r.ok()) << r.message;
  // Compared before the lookups below, since operator[] adds a missing code with colour 0.
  ASSERT_EQ(by_code.size(), g.counties.size());
  for (size_t i = 0; i < g.counties.size(); ++i) {
    EXPECT_EQ(by_code[g.counties[i]], colour[i]) << g.counties[i];
  }
  EXPECT_EQ(cells_county_colours(cells), by_code);
  // The order of the records does not matter.
  std::vector<Parish> turned(parishes.rbegin(), parishes.rend());
  std::map<std::string, size_t> again;
  r = gazetteer_county_colours(turned, options, &again);
  ASSERT_TRUE(r.ok()) << r.message;
  EXPECT_EQ(again, by_code);
}

TEST(CountyGraph, TheSamplesNeighbouringCountiesDiffer) {
  expect_sound_colours(sample_parishes(), sample_coast());
}

// Made-up gazetteers: parishes scattered at random, each in the county of
// the nearest of a number of county centres.
TEST(CountyGraph, MadeUpGazetteersNeighbouringCountiesDiffer) {
  struct Case {
    unsigned seed;
    size_t parishes;
    size_t counties;
  };
  const Case cases[] = {
      {11, 3000, 40}, {12, 3000, 90}, {13, 8000, 25}, {14, 500, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    std::mt19937 random(c.seed);
    std::vector<std::pair<int32_t, int32_t>> centres;
    for (size_t k = 0; k < c.counties; ++k) {
      centres.push_back({static_cast<int32_t>(random() % 400),
                         static_cast<int32_t>(random() % 600)});
    }
    std::vector<Parish> parishes;
    for (size_t p = 0; p < c.parishes; ++p) {
      auto x = static_cast<int32_t>(random() % 400);
      auto y = static_cast<int32_t>(random() % 600);
      size_t county = 0;
      // Negative means no centre looked at yet. The strict comparison below gives a tie to the
      // centre with the lower index, so the county depends on the square alone: parishes that
      // share a square share a county, and reversing the records cannot change a cell's county.
      long best = -1;
      for (size_t k = 0; k < centres.size(); ++k) {
        long dx = centres[k].first - x, dy = centres[k].second - y;
        if (best < 0 || dx * dx + dy * dy < best) {
          best = dx * dx + dy * dy;
          county = k;
        }
      }
      // Room for C, two digits and the terminator. Case::counties must stay at 100 or below:
      // county 100 would be cut to C10 and merge with county 10.
      char code[4];
      std::snprintf(code, sizeof code, "C%02zu", county);
      parishes.push_back(
          cell_parish("P", code, x, y, static_cast<long>(p + 1)));
    }
    expect_sound_colours(parishes, nullptr);
  }
}

}  // namespace
