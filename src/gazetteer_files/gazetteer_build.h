// The build command: turns a table of places (CSV with a header line) into
// a gazetteer file, checking every row, upper-casing the names and sorting
// the records into the byte order that the indexed name searches rely on.
#pragma once

#include <string>
#include <vector>

// The columns that a places table must have, found by these names.
constexpr const char* CSV_COLUMNS[] = {"name",    "county", "county2",
                                       "map_ref", "grid_x", "grid_y"};

struct BuiltGazetteer {
  std::string content;  // the records, sorted, as the file holds them
  long records = 0;
  // "LABEL:LINE: what is wrong", in line order
  std::vector<std::string> messages;
  // "LABEL:LINE: warning: ...", in line order: rows that are kept but are
  // probably not meant (a row that gives the same record as an earlier one)
  std::vector<std::string> warnings;
};

// Converts the CSV text `csv` into gazetteer records. `label` names the
// table in messages. When `messages` is not empty the content is not to be
// used. A table without rows is refused, as is a row that gives one
// coordinate and not the other (the program would drop the one given).
BuiltGazetteer build_gazetteer(const std::string& csv,
                               const std::string& label);
