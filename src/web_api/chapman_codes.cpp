/*
 * Finds the table of county codes and parses it. find_chapman_codes gives only a path and
 * parse_chapman_codes takes only text, so the caller reads the file between the two calls. The
 * header line decides which columns are used, so they may stand in any order and among others.
 */
#include "web_api/chapman_codes.h"

#include <sys/stat.h>

namespace {

// A line with n tabs gives n + 1 columns, so an empty line gives one empty column, not none.
std::vector<std::string> columns_of(const std::string& line) {
  std::vector<std::string> columns;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    // At the last column `tab` is npos, and substr cuts the oversized count at the end of the
    // line.
    columns.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return columns;
    start = tab + 1;
  }
}

// Keeps the final slash, so a file name can be added directly. A path without a slash gives "",
// which means the current folder.
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

std::string find_chapman_codes(const std::string& gazetteer,
                               const std::vector<std::string>& folders) {
  std::vector<std::string> places = {folder_of(gazetteer) + CHAPMAN_CODES_FILE};
  for (const std::string& folder : folders) {
    places.push_back(folder + "/" + CHAPMAN_CODES_FILE);
  }
  for (const std::string& place : places) {
    struct stat info {};
    // A folder of that name is passed over, and the search goes on.
    if (stat(place.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      return place;
    }
  }
  return "";
}

bool parse_chapman_codes(const std::string& text, ChapmanCodes* codes,
                         std::string* error) {
  codes->clear();
  size_t code_column = 0, name_column = 0;
  bool header = true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // After a last line without a line end this is past the end of the text, which stops the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> columns = columns_of(line);
    if (header) {
      bool have_code = false, have_name = false;
      for (size_t i = 0; i < columns.size(); ++i) {
        // The first of two columns with the same heading is used.
        if (columns[i] == "code" && !have_code) {
          code_column = i;
          have_code = true;
        } else if (columns[i] == "name" && !have_name) {
          name_column = i;
          have_name = true;
        }
      }
      if (!have_code || !have_name) {
        *error = "the header line names no \"code\" and \"name\" columns";
        return false;
      }
      header = false;
      continue;
    }
    // A line too short to have a code is skipped, while one that lacks only the name is kept with
    // an empty name.
    if (line.empty() || code_column >= columns.size()) continue;
    std::string name =
        name_column < columns.size() ? columns[name_column] : std::string();
    codes->emplace_back(columns[code_column], name);
  }
  if (header) {
    *error = "the file is empty";
    return false;
  }
  return true;
}
