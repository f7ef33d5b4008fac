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
  std::vector<std::string>
      messages;  // "LABEL:LINE: what is wrong", in line order
};

// Converts the CSV text `csv` into gazetteer records. `label` names the
// table in messages. When `messages` is not empty the content is not to be
// used.
BuiltGazetteer build_gazetteer(const std::string& csv,
                               const std::string& label);

// `velmoran-gazetteer build CSV OUT`: reads the table, writes OUT only when
// every row is good (through a temporary file beside it) and reports each
// bad row on standard error. Returns the exit status: 0 or 1.
int build_command(const std::string& csv_path, const std::string& out_path);
