// The build command: turns a table of places (CSV with a header line) into
// a gazetteer file, checking every row, upper-casing the names and sorting
// the records into the byte order that the indexed name searches rely on.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "transliteration/ascii_spelling.h"

// The columns that a places table must have, found by these names.
constexpr const char* CSV_COLUMNS[] = {"name",    "county", "county2",
                                       "map_ref", "grid_x", "grid_y"};

// The longest line of a places table, in bytes: a bound on what is read
// from a file or a pipe that never ends a line.
constexpr size_t CSV_LINE_LIMIT = 65536;

struct BuiltGazetteer {
  std::string content;  // the records, sorted, as the file holds them
  long records = 0;
  // "LABEL:LINE: what is wrong", in line order
  std::vector<std::string> messages;
  // "LABEL:LINE: warning: ...", in line order: rows that are kept but
  // may not be what was meant (a name spelled in ASCII, a map reference that
  // disagrees with the grid position, a row that gives the same record as
  // an earlier one)
  std::vector<std::string> warnings;
};

// Converts the CSV text `csv` into gazetteer records. `label` names the
// table in messages. When `messages` is not empty the content is not to be
// used. The columns are separated by commas, semicolons or tabs, whichever
// makes the header name them; header names count in any case. A table
// without rows is refused, as is a row that gives one coordinate and not the
// other (the program would drop the one given). Names outside ASCII are
// spelled in ASCII through `speller` (one of its own when null).
BuiltGazetteer build_gazetteer(const std::string& csv, const std::string& label,
                               AsciiSpeller* speller = nullptr);
