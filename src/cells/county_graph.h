// The graph of counties whose cell areas share a border, and a colouring of
// it that gives neighbouring counties different colours, worked out from a
// whole gazetteer so that a county has one colour on every map.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "cells/parish_cells.h"

// Counties whose areas share a border: `counties` in code order, and for
// each the indices (into `counties`) of its neighbours, ascending.
struct CountyAdjacency {
  std::vector<std::string> counties;
  std::vector<std::vector<size_t>> neighbours;
};

// The adjacency that `cells` give: two counties are neighbours when a cell
// of one shares a border with a cell of the other.
CountyAdjacency county_adjacency(const ParishCells& cells);

// The same graph for the cells of `parishes`, worked out from the borders
// between counties alone, without the cells' shapes: far faster for a
// whole gazetteer. On failure `graph` is left empty.
CellsResult build_county_adjacency(const std::vector<Parish>& parishes,
                                   const CellOptions& options,
                                   CountyAdjacency* graph);

// A colour (an index below `colours`, at least 1) for every county of
// `adjacency`, in the order of `counties`, neighbours always different
// where a search finds a way: DSatur (the county with the most colours
// among its neighbours next, ties by most neighbours, then by code; the
// lowest colour free), backtracking for a bounded number of steps when it
// runs out of colours, and failing that DSatur with the colour fewest
// neighbours have where none is free. The same graph gives the same colours
// on every run.
std::vector<size_t> colour_county_graph(const CountyAdjacency& adjacency,
                                        size_t colours);

// The colour (an index into COUNTY_PALETTE) of every county of `cells`, by
// code: their adjacency coloured as above. For cells already worked out.
std::map<std::string, size_t> cells_county_colours(const ParishCells& cells);

// The colour (an index into COUNTY_PALETTE) of every county of `parishes`,
// which should be the whole gazetteer so that every map of it agrees: the
// adjacency of their cells (cut to `options`) coloured as above. On failure
// `colours` is left empty.
CellsResult gazetteer_county_colours(const std::vector<Parish>& parishes,
                                     const CellOptions& options,
                                     std::map<std::string, size_t>* colours);
