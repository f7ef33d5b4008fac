// What the tool's tests share beyond the whole-program harness: the list of
// the files that a run leaves in its directory.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <string>
#include <vector>

// The names in `dir`, sorted, without ".", ".." and the harness's own
// files (".run...").
inline std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  for (dirent* e; d != nullptr && (e = readdir(d)) != nullptr;) {
    std::string name = e->d_name;
    if (name != "." && name != ".." && name.rfind(".run", 0) != 0) {
      names.push_back(name);
    }
  }
  if (d != nullptr) closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}
