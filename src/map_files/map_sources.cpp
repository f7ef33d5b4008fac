/*
 * Resolves the optional data files of a map and loads them into one MapSources value. Each file
 * name goes through found_data_file, and the path it gives is read whole and then parsed. Failures
 * travel up as text: read_county_names puts the path in front of the reason, and find_map_sources
 * turns that into a warning and carries on without that part.
 */
#include "map_files/map_sources.h"

#include <sys/stat.h>

#include <memory>

#include "answers/geo_transform.h"
#include "files/file_input.h"
#include "texts/shown_text.h"

namespace {

// The folder of the gazetteer at `path`, with a slash at its end.
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  // The slash stays, so "data/gaz.dat" gives "data/" and a name can be appended directly; a bare
  // "gaz.dat" gives "", which leaves the name relative to the working directory.
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

bool read_file_text(const std::string& path, FileInput* input,
                    std::string* error) {
  if (read_whole_file(path, input)) return true;
  *error = input->error;
  return false;
}

}  // namespace

std::string found_data_file(const DataPlaces& places, const char* name) {
  const std::string candidates[] = {folder_of(places.gazetteer) + name,
                                    places.data_dir + "/" + name};
  for (const std::string& place : candidates) {
    struct stat info {};
    if (stat(place.c_str(), &info) == 0) return place;
  }
  return "";
}

bool read_county_names(const DataPlaces& places, CountyNames* names,
                       std::string* error) {
  std::string path = found_data_file(places, COUNTY_FILE);
  if (path.empty()) {
    *error = std::string(COUNTY_FILE) + " not found beside " +
             shown_text(places.gazetteer) + " nor in " +
             shown_text(places.data_dir);
    return false;
  }
  FileInput input;
  std::string reason;
  // The parser runs only after a successful read, so `reason` holds the message of whichever step
  // failed.
  if (!read_file_text(path, &input, &reason) ||
      !parse_county_names(input.content, names, &reason)) {
    *error = shown_text(path) + ": " + reason;
    return false;
  }
  return true;
}

MapSources find_map_sources(const DataPlaces& places, const std::string& title,
                            const std::string& grid,
                            std::vector<std::string>* warnings) {
  MapSources sources;
  sources.title = title;
  sources.national_grid = grid.empty() || grid == DEFAULT_GRID_CRS;
  // On another grid neither file is looked for, so there is no note and no warning.
  if (!sources.national_grid) return sources;

  std::string coast_path = found_data_file(places, COAST_FILE);
  FileInput input;
  std::string error;
  if (coast_path.empty()) {
    sources.coast_note =
        std::string("No land drawn: ") + COAST_FILE + " not found";
  } else {
    auto coast = std::make_shared<CoastOutline>();
    if (read_file_text(coast_path, &input, &error) &&
        parse_coast_outline(input.content, coast.get(), &error)) {
      // Handed over only once parsed, so a half-filled outline never reaches the map.
      sources.coast = coast;
    } else {
      // The folder's name may hold any byte; a message shows it as a
      // terminal may.
      const std::string shown = shown_text(coast_path);
      sources.coast_note = "No land drawn: " + shown + ": " + error;
      warnings->push_back(shown + ": " + error + "; the map has no land");
    }
  }

  // Checked first because read_county_names reports a missing file as an error, which here would
  // become a warning.
  if (!found_data_file(places, COUNTY_FILE).empty()) {
    auto names = std::make_shared<CountyNames>();
    if (read_county_names(places, names.get(), &error)) {
      sources.county_names = names;
    } else {
      warnings->push_back(error + "; the legend shows the county codes only");
    }
  }
  return sources;
}
