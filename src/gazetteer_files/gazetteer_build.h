// The build command: turns a table of places (CSV with a header line) into
// a gazetteer file, checking every row, upper-casing the names and sorting
// the records into the byte order that the indexed name searches rely on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "transliteration/ascii_spelling.h"

// The columns that a places table must have, found by these names.
constexpr const char* CSV_COLUMNS[] = {"name",    "county", "county2",
                                       "map_ref", "grid_x", "grid_y"};

// The longest line of a places table, in bytes: a bound on what is read
// from a file or a pipe that never ends a line.
constexpr size_t CSV_LINE_LIMIT = 65536;

// A problem of the table ("LABEL:LINE: what is wrong") or a warning about a
// row that is kept but may not be what was meant ("LABEL:LINE: warning:
// ...": a name spelled in ASCII, a map reference that disagrees with the
// grid position, a row that gives the same record as an earlier one).
struct BuildMessage {
  long line;
  bool warning;
  std::string text;
};

struct BuiltGazetteer {
  std::string content;  // the records, sorted, as the file holds them
  long records = 0;
  long problems = 0;  // of the messages, those that are not warnings
  // Problems and warnings, in line order; those of one line in the order
  // the row was checked in.
  std::vector<BuildMessage> messages;
};

// Told now and then how far the reading of the table has gone: the rows
// read and the bytes of the table behind them; last with the whole table.
using BuildProgress = std::function<void(long rows, size_t bytes)>;

// Converts the CSV text `csv` into gazetteer records. `label` names the
// table in messages. When there are problems, the content is empty. The
// columns are separated by commas, semicolons or tabs, whichever makes the
// header name them; header names count in any case. A table without rows
// is refused, as is a row that gives one coordinate and not the other (the
// program would drop the one given). Names outside ASCII are spelled in
// ASCII through `speller` (one of its own when null). Besides the table,
// the build holds the records once and 24 bytes a record for their order.
BuiltGazetteer build_gazetteer(const std::string& csv, const std::string& label,
                               AsciiSpeller* speller = nullptr,
                               const BuildProgress& progress = {});

// The texts of the problems alone, and of the warnings alone, in line order.
std::vector<std::string> problem_texts(const BuiltGazetteer& built);
std::vector<std::string> warning_texts(const BuiltGazetteer& built);
