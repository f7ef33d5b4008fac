// The county areas and colours that every map of a gazetteer draws, worked
// out from its parishes' cells and handed to the svg writer as plain rings,
// label points and colour numbers.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "answers/answer.h"
#include "cells/county_areas.h"
#include "cells/parish_cells.h"
#include "gazetteer/gazetteer_reader.h"

// What the maps of one gazetteer share: its parishes with a grid position
// and the colour of each county, from the whole file. A server keeps one
// for each version of the file that it serves.
struct GazetteerAreas {
  std::vector<Parish> parishes;  // in file order
  CellOptions options;           // what the cells are cut to
  std::shared_ptr<const std::map<std::string, size_t>> colours;
};

// Reads every parish of the open gazetteer (from its start) and colours its
// counties (neighbours on land, and across waters narrower than two cells'
// discs, in different colours); the cells of its maps are cut to `options`.
// False with the reason in `error` when the file cannot be read or the cells
// cannot be worked out (always in a build without cells).
bool load_gazetteer_areas(GazetteerReader* reader, const CellOptions& options,
                          GazetteerAreas* areas, std::string* error);
// As above, keeping the colours between runs in a file in `cache_folder`
// (see cell_answers/colour_cache.h; none when empty): a kept file that
// matches the gazetteer's records is used, else the colours are worked out
// and kept for the next run. A cache that cannot be written is passed over.
bool load_gazetteer_areas(GazetteerReader* reader, const CellOptions& options,
                          const std::string& cache_folder,
                          GazetteerAreas* areas, std::string* error);

// The cells' cut for a map on `national_grid` with `coast`: the land of the
// outline on the national grid, the discs alone elsewhere.
CellOptions map_cell_options(bool national_grid,
                             std::shared_ptr<const CoastOutline> coast);

// Adds to answer->map the colours of `areas`, the county areas that meet
// the frame that the map will show, and for a neighbours answer the cells of
// its rows. False with the reason in `error` when the cells cannot be worked
// out; the map is then left as it was (it colours its own dots).
bool add_map_areas(const GazetteerAreas& areas, Answer* answer,
                   std::string* error);

// County areas as a map draws them: rings in grid km, and the point where
// each county's code is written, in the order given.
std::vector<MapArea> map_county_areas(const std::vector<CountyArea>& counties);
