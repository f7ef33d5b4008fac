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

std::vector<size_t> colour_county_graph(const CountyAdjacency& adjacency,
                                        size_t colours) {
  size_t n = adjacency.counties.size();
  constexpr size_t NONE = SIZE_MAX;
  std::vector<size_t> colour(n, NONE);
  // The colours each county's coloured neighbours already have.
  std::vector<std::vector<bool>> taken(n, std::vector<bool>(colours, false));
  std::vector<size_t> saturation(n, 0);
  for (size_t step = 0; step < n; ++step) {
    // DSatur: the county hardest to colour next. Counties come in code
    // order, so the first of equals is the lowest code.
    size_t next = NONE;
    for (size_t c = 0; c < n; ++c) {
      if (colour[c] != NONE) continue;
      if (next == NONE || saturation[c] > saturation[next] ||
          (saturation[c] == saturation[next] &&
           adjacency.neighbours[c].size() >
               adjacency.neighbours[next].size())) {
        next = c;
      }
    }
    size_t chosen = 0;
    while (chosen < colours && taken[next][chosen]) ++chosen;
    if (chosen == colours) {
      // No colour is free: the one that the fewest neighbours have.
      std::vector<size_t> uses(colours, 0);
      for (size_t m : adjacency.neighbours[next]) {
        if (colour[m] != NONE) ++uses[colour[m]];
      }
      chosen = static_cast<size_t>(std::min_element(uses.begin(), uses.end()) -
                                   uses.begin());
    }
    colour[next] = chosen;
    for (size_t m : adjacency.neighbours[next]) {
      if (colour[m] == NONE && !taken[m][chosen]) {
        taken[m][chosen] = true;
        ++saturation[m];
      }
    }
  }
  return colour;
}

CellsResult gazetteer_county_colours(const std::vector<Parish>& parishes,
                                     const CellOptions& options,
                                     std::map<std::string, size_t>* colours) {
  colours->clear();
  ParishCells cells;
  CellsResult result = build_parish_cells(parishes, options, &cells);
  if (!result.ok()) return result;
  CountyAdjacency graph = county_adjacency(cells);
  std::vector<size_t> colour = colour_county_graph(graph, PALETTE_SIZE);
  for (size_t i = 0; i < graph.counties.size(); ++i) {
    (*colours)[graph.counties[i]] = colour[i];
  }
  return result;
}
