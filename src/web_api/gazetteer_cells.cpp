/*
 * Keeps one worked-out set of parish cells and county areas in memory and fills maps from it. A
 * request first gets the set through gazetteer_cells, which compares file versions under a lock
 * and rebuilds on a mismatch. It then hands the set to add_kept_map_areas, which picks between the
 * kept county areas and areas worked out for that map alone.
 */
#include "web_api/gazetteer_cells.h"

#include <vector>

#include "answers/svg_writer.h"
#include "cells/county_areas.h"
#include "gazetteer/gazetteer_reader.h"

namespace {

bool kept_for(const GazetteerCells& cells, const FileVersion& version,
              const std::string& coast_path, const FileVersion& coast) {
  // The path counts as well as the version, so an outline found in another folder causes a
  // rebuild.
  return cells.version == version && cells.coast_path == coast_path &&
         cells.coast_version == coast;
}

}  // namespace

std::shared_ptr<const GazetteerCells> gazetteer_cells(
    KeptCells* kept, const DataPlaces& places, const FileVersion& version,
    std::string* error) {
  std::string coast_path = found_data_file(places, COAST_FILE);
  FileVersion coast_version;
  // An outline whose version cannot be read is keyed as no outline, with an empty path.
  if (!coast_path.empty() && !file_version(coast_path, &coast_version)) {
    coast_path.clear();
  }
  // The lock is held while a new version is worked out: the requests that
  // need it wait for it rather than each working it out again.
  std::lock_guard<std::mutex> hold(kept->mutex);
  if (kept->kept != nullptr &&
      kept_for(*kept->kept, version, coast_path, coast_version)) {
    return kept->kept;
  }
  auto made = std::make_shared<GazetteerCells>();
  made->version = version;
  made->coast_path = coast_path;
  made->coast_version = coast_version;
  std::vector<std::string> warnings;
  MapSources sources = find_map_sources(places, "", "", &warnings);
  GazetteerReader reader;
  if (open_gazetteer(&reader, places.gazetteer.c_str()) != OpenStatus::opened) {
    *error = "the gazetteer cannot be opened for its cells";
    return nullptr;
  }
  if (!load_gazetteer_areas(&reader, map_cell_options(true, sources.coast),
                            &made->areas, error)) {
    return nullptr;
  }
  CellsResult built = build_parish_cells(made->areas.parishes,
                                         made->areas.options, &made->cells);
  std::vector<CountyArea> counties;
  // The areas need finished cells, so a failed build skips them and its message reaches the check
  // below.
  if (built.ok()) built = county_areas(made->cells, &counties);
  if (!built.ok()) {
    *error = built.message;
    return nullptr;
  }
  made->county_areas = map_county_areas(counties);
  // Box i must stay the box of area i, as add_kept_map_areas reads both lists by one index.
  for (const MapArea& area : made->county_areas) {
    made->area_boxes.push_back(map_area_box(area));
  }
  // Checked after the last read, so cells from a file replaced meanwhile are dropped. Nothing in
  // `kept` has changed yet, so a failure leaves the earlier cells in place.
  FileVersion after;
  if (!file_version(places.gazetteer, &after) || !(after == version)) {
    *error = "the gazetteer changed while its cells were worked out";
    return nullptr;
  }
  ++kept->builds;
  kept->kept = made;
  return made;
}

bool add_kept_map_areas(const GazetteerCells& cells, Answer* answer,
                        std::string* error) {
  if (answer->kind == AnswerKind::neighbours) {
    return add_map_areas(cells.areas, answer, error);
  }
  keep_map_frame(answer);
  const MapBox frame = svg_map_frame(*answer);
  size_t held = 0;
  for (const ParishCell& cell : cells.cells.cells) {
    // Sites are scaled down by 1000 and north is turned to negative y: 100000, 200000 becomes 100,
    // -200.
    double x = cell.site_x() / 1000, y = -cell.site_y() / 1000;
    held += x >= frame.left && x <= frame.right && y >= frame.top &&
            y <= frame.bottom;
  }
  // Exactly 1000 sites still takes this way; 1001 takes the kept areas.
  if (held <= WHOLE_AREAS_CELLS) {
    return add_map_areas(cells.areas, answer, error);
  }
  answer->map.county_colours = cells.areas.colours;
  answer->map.county_areas.clear();
  for (size_t i = 0; i < cells.county_areas.size(); ++i) {
    if (cells.area_boxes[i].overlaps(frame)) {
      answer->map.county_areas.push_back(cells.county_areas[i]);
    }
  }
  return true;
}
