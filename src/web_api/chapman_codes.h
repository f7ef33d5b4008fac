// The Chapman county codes with their names, from chapman-codes.tsv: a table
// of tab-separated columns whose header line names a "code" and a "name"
// column, looked for beside the gazetteer and then in the data folders.
#pragma once

#include <string>
#include <utility>
#include <vector>

using ChapmanCodes = std::vector<std::pair<std::string, std::string>>;

constexpr const char* CHAPMAN_CODES_FILE = "chapman-codes.tsv";

// The first place of the file: the gazetteer's folder, then `folders` in
// order; "" when it is in none of them.
std::string find_chapman_codes(const std::string& gazetteer,
                               const std::vector<std::string>& folders);

// The codes and names of `text` in the order of its lines. False with the
// reason in `error` when the header names no "code" or no "name" column.
bool parse_chapman_codes(const std::string& text, ChapmanCodes* codes,
                         std::string* error);
