#include "cells/county_graph.h"

#include <algorithm>
#include <set>

#include "answers/county_colours.h"

CountyAdjacency county_adjacency(const ParishCells& cells) {
  CountyAdjacency graph;
  std::set<std::string> codes;
  for (const ParishCell& cell : cells.cells) codes.insert(cell.county);
  graph.counties.assign(codes.begin(), codes.end());
  graph.neighbours.resize(graph.counties.size());
  auto index_of = [&](const std::string& code) {
    return static_cast<size_t>(
        std::lower_bound(graph.counties.begin(), graph.counties.end(), code) -
        graph.counties.begin());
  };
  std::vector<size_t> county_of(cells.cells.size());
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    county_of[i] = index_of(cells.cells[i].county);
  }
  for (size_t i = 0; i < cells.cells.size(); ++i) {
    for (const CellNeighbour& n : cells.cells[i].neighbours) {
      size_t a = county_of[i], b = county_of[n.cell];
      if (a != b) graph.neighbours[a].push_back(b);
    }
  }
  for (auto& list : graph.neighbours) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  return graph;
}

namespace {

constexpr size_t NONE = SIZE_MAX;
// Steps of the search before it gives up: a few milliseconds at most.
constexpr long SEARCH_STEPS = 20000;

// The uncoloured county hardest to colour: the most colours among its
// neighbours, then the most neighbours, then the lowest code.
size_t hardest(const CountyAdjacency& g, const std::vector<size_t>& colour,
               size_t colours) {
  size_t best = NONE, best_seen = 0;
  std::vector<bool> seen(colours);
  for (size_t c = 0; c < colour.size(); ++c) {
    if (colour[c] != NONE) continue;
    std::fill(seen.begin(), seen.end(), false);
    size_t distinct = 0;
    for (size_t m : g.neighbours[c]) {
      if (colour[m] != NONE && !seen[colour[m]]) {
        seen[colour[m]] = true;
        ++distinct;
      }
    }
    if (best == NONE || distinct > best_seen ||
        (distinct == best_seen &&
         g.neighbours[c].size() > g.neighbours[best].size())) {
      best = c;
      best_seen = distinct;
    }
  }
  return best;
}

// Backtracking in that order, each free colour in turn from the lowest:
// its first try is plain DSatur. False when no colouring was found within
// the steps left.
bool search(const CountyAdjacency& g, size_t colours, size_t left,
            std::vector<size_t>* colour, long* steps) {
  if (left == 0) return true;
  if (--*steps < 0) return false;
  size_t next = hardest(g, *colour, colours);
  std::vector<bool> used(colours, false);
  for (size_t m : g.neighbours[next]) {
    if ((*colour)[m] != NONE) used[(*colour)[m]] = true;
  }
  for (size_t c = 0; c < colours; ++c) {
    if (used[c]) continue;
    (*colour)[next] = c;
    if (search(g, colours, left - 1, colour, steps)) return true;
    if (*steps < 0) break;
  }
  (*colour)[next] = NONE;
  return false;
}

}  // namespace

std::vector<size_t> colour_county_graph(const CountyAdjacency& adjacency,
                                        size_t colours) {
  size_t n = adjacency.counties.size();
  std::vector<size_t> colour(n, NONE);
  long steps = SEARCH_STEPS;
  if (colours > 0 && search(adjacency, colours, n, &colour, &steps)) {
    return colour;
  }
  // No colouring found: DSatur once more, and where no colour is free, the
  // one that the fewest neighbours have.
  colour.assign(n, NONE);
  for (size_t step = 0; step < n; ++step) {
    size_t next = hardest(adjacency, colour, colours);
    std::vector<size_t> uses(std::max<size_t>(colours, 1), 0);
    for (size_t m : adjacency.neighbours[next]) {
      if (colour[m] != NONE) ++uses[colour[m]];
    }
    colour[next] = static_cast<size_t>(
        std::min_element(uses.begin(), uses.end()) - uses.begin());
  }
  return colour;
}

namespace {

// The palette's colour of every county of `graph`, by code.
std::map<std::string, size_t> colours_by_code(const CountyAdjacency& graph) {
  std::map<std::string, size_t> colours;
  std::vector<size_t> colour = colour_county_graph(graph, PALETTE_SIZE);
  for (size_t i = 0; i < graph.counties.size(); ++i) {
    colours[graph.counties[i]] = colour[i];
  }
  return colours;
}

}  // namespace

std::map<std::string, size_t> cells_county_colours(const ParishCells& cells) {
  return colours_by_code(county_adjacency(cells));
}

CellsResult gazetteer_county_colours(const std::vector<Parish>& parishes,
                                     const CellOptions& options,
                                     std::map<std::string, size_t>* colours) {
  colours->clear();
  CountyAdjacency graph;
  CellsResult result = build_county_adjacency(parishes, options, &graph);
  if (!result.ok()) return result;
  *colours = colours_by_code(graph);
  return result;
}
