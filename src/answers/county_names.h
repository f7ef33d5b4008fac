// The names of the county codes, for a map's legend: read from a table of
// tab-separated columns whose header line names a "code" and a "name"
// column (data/chapman-codes.tsv).
#pragma once

#include <map>
#include <string>

using CountyNames = std::map<std::string, std::string>;  // code to name

// Reads the table from `text`; false with the reason in `error` when it has
// no header naming both columns.
bool parse_county_names(const std::string& text, CountyNames* names,
                        std::string* error);
