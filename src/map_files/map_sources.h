// The data files that answers draw on besides the gazetteer: the land
// outline (coast/gb-land.txt) and the county names (chapman-codes.tsv),
// looked for beside the gazetteer, then in the installed data folder, for
// the tool's maps and the web server's alike.
#pragma once

#include <string>
#include <vector>

#include "answers/answer.h"

constexpr const char* COAST_FILE = "coast/gb-land.txt";
constexpr const char* COUNTY_FILE = "chapman-codes.tsv";

// Where the data files are looked for: the gazetteer's folder first, then
// the installed data folder.
struct DataPlaces {
  std::string gazetteer;  // the gazetteer's path
  std::string data_dir;   // the installed data folder
};

// The first place of `name` where a file is; "" when there is none.
std::string found_data_file(const DataPlaces& places, const char* name);

// The county names of chapman-codes.tsv. False with the reason, which
// names the file, in `error` when it is missing, cannot be read or has no
// header naming its columns.
bool read_county_names(const DataPlaces& places, CountyNames* names,
                       std::string* error);

// The title, the grid, and what was found of the outline and the names for
// an svg map on the grid `grid` (empty for the default). A file that is
// missing leaves its part out (a missing outline with a note on the map);
// one that is there but cannot be read or is damaged does the same, with
// the reason added to `warnings` for standard error.
MapSources find_map_sources(const DataPlaces& places, const std::string& title,
                            const std::string& grid,
                            std::vector<std::string>* warnings);
