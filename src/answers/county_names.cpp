/*
 * Reads a tab-separated table into a map from county code to name. The header line says where the
 * two columns stand, and later lines are read by those positions, so other columns and their order
 * do not matter.
 */
#include "answers/county_names.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// An empty last column is not returned: "KEN" and a tab give one field, not two.
std::vector<std::string> columns(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) out.push_back(field);
  return out;
}

}  // namespace

bool parse_county_names(const std::string& text, CountyNames* names,
                        std::string* error) {
  names->clear();
  std::istringstream lines(text);
  std::string line;
  size_t code_at = 0, name_at = 0;
  bool header = false;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields = columns(line);
    if (!header) {
      bool code = false, name = false;
      for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] == "code") code = true, code_at = i;
        if (fields[i] == "name") name = true, name_at = i;
      }
      if (!code || !name) {
        *error = "line 1: not a header naming the code and name columns";
        return false;
      }
      header = true;
      continue;
    }
    if (fields.size() > std::max(code_at, name_at) &&
        !fields[code_at].empty()) {
      // The first name given for a code is kept: emplace changes nothing when the code comes
      // again.
      names->emplace(fields[code_at], fields[name_at]);
    }
  }
  if (!header) {
    *error = "empty";
    return false;
  }
  return true;
}
