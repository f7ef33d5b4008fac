#include "cell_answers/map_areas.h"

#include <cstring>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "answers/county_colours.h"
#include "answers/svg_writer.h"
#include "cell_answers/colour_cache.h"
#include "cells/county_areas.h"
#include "cells/county_graph.h"

namespace {

MapRing ring_in_km(const CellRing& ring) {
  MapRing out;
  out.points.reserve(ring.points.size());
  for (const CellPoint& q : ring.points) {
    out.points.push_back({q.x / 1000, q.y / 1000});
  }
  return out;
}

// A shape's rings, outer rings and holes alike, in grid km.
std::vector<MapRing> rings_in_km(const CellShape& shape) {
  std::vector<MapRing> rings;
  for (const CellPolygon& polygon : shape.polygons) {
    rings.push_back(ring_in_km(polygon.outer));
    for (const CellRing& hole : polygon.holes) {
      rings.push_back(ring_in_km(hole));
    }
  }
  return rings;
}

// The cells of a neighbours answer's rows, each once; the centre's cell
// carries the centre's record, so that the map can tell it.
std::vector<MapArea> answer_cells(const ParishCells& cells,
                                  const Answer& answer) {
  std::vector<MapArea> drawn;
  std::vector<bool> taken(cells.cells.size(), false);
  for (const AnswerRow& row : answer.rows) {
    size_t at = cell_of_record(cells, row.parish.record);
    if (at >= cells.cells.size() || taken[at]) continue;
    taken[at] = true;
    const ParishCell& cell = cells.cells[at];
    MapArea area;
    area.county = cell.county;
    area.rings = rings_in_km(cell.shape);
    area.record = &row == &answer.rows.front() ? row.parish.record
                                               : cell.parishes.front().record;
    drawn.push_back(std::move(area));
  }
  return drawn;
}

// True when the map may write its counties' codes in their areas, which
// needs each county's cells joined for a point inside it: when the counties
// of the cells and of the answer's rows together are more than a legend
// lists. (The rows may lie outside the frame: that only errs towards
// joining.)
bool writes_codes(const ParishCells& cells, const Answer& answer) {
  std::set<std::string> counties;
  for (const ParishCell& cell : cells.cells) counties.insert(cell.county);
  for (const AnswerRow& row : answer.rows) {
    counties.insert(trimmed(row.parish.county));
    if (counties.size() > LEGEND_MAX_ROWS) return true;
  }
  return counties.size() > LEGEND_MAX_ROWS;
}

// Each county's area as the rings of its cells, in county order: the cells
// do not overlap, so that they fill as their union would.
std::vector<MapArea> areas_of_cells(const ParishCells& cells) {
  std::map<std::string_view, MapArea> by_county;
  for (const ParishCell& cell : cells.cells) {
    if (cell.shape.polygons.empty()) continue;
    MapArea& area = by_county[cell.county];
    area.county = cell.county;
    std::vector<MapRing> rings = rings_in_km(cell.shape);
    for (MapRing& ring : rings) area.rings.push_back(std::move(ring));
  }
  std::vector<MapArea> areas;
  areas.reserve(by_county.size());
  for (auto& [county, area] : by_county) areas.push_back(std::move(area));
  return areas;
}

}  // namespace

CellOptions map_cell_options(bool national_grid,
                             std::shared_ptr<const CoastOutline> coast) {
  CellOptions options;
  if (national_grid) options.coast = std::move(coast);
  return options;
}

bool load_gazetteer_areas(GazetteerReader* reader, const CellOptions& options,
                          GazetteerAreas* areas, std::string* error) {
  return load_gazetteer_areas(reader, options, "", areas, error);
}

bool load_gazetteer_areas(GazetteerReader* reader, const CellOptions& options,
                          const std::string& cache_folder,
                          GazetteerAreas* areas, std::string* error) {
  if (!cells_available()) {
    *error = BUILT_WITHOUT_GEOS;
    return false;
  }
  GazetteerAreas loaded;
  loaded.options = options;
  loaded.parishes.reserve(static_cast<size_t>(reader->record_count()));
  ColourCacheKey key;
  std::set<std::string> counties;
  char last_county[sizeof(Parish::county)] = {};
  ReadResult read = scan_batches(reader, [&](const char* bytes, long length) {
    add_to_colour_key(&key, bytes, length);
    key.records += length / RECORD_SIZE;
    Parish parish{};
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      decode_record(bytes + offset, &parish);
      if (!parish.grid_known) continue;
      parish.record = record_number(*reader, offset);
      loaded.parishes.push_back(parish);
      // A gazetteer lists a county's parishes together, mostly.
      if (std::strncmp(parish.county, last_county, sizeof parish.county) != 0) {
        std::memcpy(last_county, parish.county, sizeof parish.county);
        counties.insert(trimmed(parish.county));
      }
    }
    return true;
  });
  if (!read.ok()) {
    *error =
        std::string("cannot read the gazetteer: ") + std::strerror(read.error);
    return false;
  }
  // The counties are coloured from the cells cut by their discs alone: two
  // cells that share a border on land share it there too, so neighbours on
  // land still differ, and so do counties that face each other across a
  // narrow water, which a reader would otherwise take for one. It is also
  // several times quicker than the cut to the coast, and every map pays it.
  CellOptions discs = options;
  discs.coast = nullptr;
  auto colours = std::make_shared<std::map<std::string, size_t>>();
  std::string kept =
      cache_folder.empty() ? "" : colour_cache_path(cache_folder, key);
  if (kept.empty() ||
      !read_colour_cache(kept, key, counties, PALETTE_SIZE, colours.get())) {
    CellsResult coloured =
        gazetteer_county_colours(loaded.parishes, discs, colours.get());
    if (!coloured.ok()) {
      *error = coloured.message;
      return false;
    }
    // A cache that cannot be written costs only this work on the next run.
    if (!kept.empty()) write_colour_cache(kept, key, *colours);
  }
  loaded.colours = std::move(colours);
  *areas = std::move(loaded);
  return true;
}

bool add_map_areas(const GazetteerAreas& areas, Answer* answer,
                   std::string* error) {
  ParishCells cells;
  CellsResult built;
  if (answer->kind == AnswerKind::neighbours) {
    // The map frames the cells it outlines: the county areas are then
    // those of the wider frame.
    answer->map.frame.reset();
    built = build_window_cells(areas.parishes, svg_map_frame(*answer),
                               areas.options, &cells);
    if (built.ok()) answer->map.cells = answer_cells(cells, *answer);
  }
  if (built.ok()) {
    if (!answer->map.frame) keep_map_frame(answer);
    // Only the cells that meet the frame are filled: the svg's clip cuts
    // them, and the cells round them would only be drawn outside it.
    built = build_map_cells(areas.parishes, svg_map_frame(*answer),
                            areas.options, &cells);
  }
  if (built.ok() && !writes_codes(cells, *answer)) {
    answer->map.county_colours = areas.colours;
    answer->map.county_areas = areas_of_cells(cells);
    answer->map.areas_of_cells = true;
    answer->map.county_borders.clear();
    for (const CellLine& line : cells.county_borders) {
      MapLine& drawn = answer->map.county_borders.emplace_back();
      drawn.points.reserve(line.points.size());
      for (const CellPoint& q : line.points) {
        drawn.points.push_back({q.x / 1000, q.y / 1000});
      }
    }
    return true;
  }
  std::vector<CountyArea> counties;
  if (built.ok()) built = county_areas(cells, &counties);
  if (!built.ok()) {
    answer->map.cells.clear();
    *error = built.message;
    return false;
  }
  answer->map.county_colours = areas.colours;
  answer->map.county_areas = map_county_areas(counties);
  answer->map.areas_of_cells = false;
  answer->map.county_borders.clear();
  return true;
}

std::vector<MapArea> map_county_areas(const std::vector<CountyArea>& counties) {
  std::vector<MapArea> areas;
  areas.reserve(counties.size());
  for (const CountyArea& county : counties) {
    MapArea area;
    area.county = county.county;
    area.rings = rings_in_km(county.shape);
    area.has_label = !county.shape.polygons.empty();
    area.label = {county.label.x / 1000, county.label.y / 1000};
    areas.push_back(std::move(area));
  }
  return areas;
}
