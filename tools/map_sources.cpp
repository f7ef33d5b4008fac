/*
 * Gathers the optional inputs of a map, the land outline and the county names, looking for each
 * first in the gazetteer's own folder and then in VELMORAN_DATA_DIR. A file that cannot be used
 * becomes a note or a warning, so find_map_sources has no failure result and returns whatever it
 * could fill in. Under a grid other than the default one neither file is looked for.
 */
#include "map_sources.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "answers/geo_transform.h"
#include "files/file_input.h"

#ifndef VELMORAN_DATA_DIR
#define VELMORAN_DATA_DIR "/usr/local/share/velmoran"
#endif

namespace {

constexpr const char* COAST_FILE = "coast/gb-land.txt";
constexpr const char* COUNTY_FILE = "chapman-codes.tsv";

// The folder of the gazetteer at `path`, with a slash at its end.
std::string folder_of(const std::string& path) {
  // "data/parish.dat" gives "data/"; a bare "parish.dat" gives "", which makes the names relative
  // to the working directory.
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The first of the places for `name` where a file is; "" when none is.
std::string found_file(const AnswerOptions& options, const char* name) {
  std::vector<std::string> places = {
      folder_of(options.file) + name,
      std::string(VELMORAN_DATA_DIR) + "/" + name};
  // The first place that exists wins: if its file then turns out damaged, the second place is not
  // tried.
  for (const std::string& place : places) {
    struct stat info {};
    if (stat(place.c_str(), &info) == 0) return place;
  }
  return "";
}

bool read_file_text(const std::string& path, FileInput* input,
                    std::string* error) {
  if (read_whole_file(path, input)) return true;
  *error = input->error;
  return false;
}

}  // namespace

MapSources find_map_sources(const AnswerOptions& options,
                            std::vector<std::string>* warnings) {
  MapSources sources;
  sources.title = options.title;
  // An empty grid option counts as the default grid.
  sources.national_grid =
      options.grid.empty() || options.grid == DEFAULT_GRID_CRS;
  if (!sources.national_grid) return sources;

  std::string coast_path = found_file(options, COAST_FILE);
  FileInput input;
  std::string error;
  if (coast_path.empty()) {
    sources.coast_note =
        std::string("No land drawn: ") + COAST_FILE + " not found";
  } else {
    auto coast = std::make_shared<CoastOutline>();
    if (read_file_text(coast_path, &input, &error) &&
        parse_coast_outline(input.content, coast.get(), &error)) {
      // Handed over only after the whole parse succeeded, so a half-filled outline never reaches
      // the map.
      sources.coast = coast;
    } else {
      sources.coast_note = "No land drawn: " + coast_path + ": " + error;
      warnings->push_back(coast_path + ": " + error + "; the map has no land");
    }
  }

  std::string names_path = found_file(options, COUNTY_FILE);
  if (!names_path.empty()) {
    auto names = std::make_shared<CountyNames>();
    if (read_file_text(names_path, &input, &error) &&
        parse_county_names(input.content, names.get(), &error)) {
      sources.county_names = names;
    } else {
      warnings->push_back(names_path + ": " + error +
                          "; the legend shows the county codes only");
    }
  }
  return sources;
}
