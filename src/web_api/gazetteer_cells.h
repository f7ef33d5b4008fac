// The cells of the web server's gazetteer: worked out from the whole file
// once for each version of it (and of the coast outline they are cut to),
// and shared by the requests that follow, for a parish's neighbours, the
// parish under a spot of the map and the county colours of every map.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "cell_answers/map_areas.h"
#include "cells/parish_cells.h"
#include "map_files/map_sources.h"
#include "web_api/gazetteer_verdict.h"

// What is worked out once for a version. Never changed once made, so that
// the requests holding it need no lock.
struct GazetteerCells {
  FileVersion version;        // of the gazetteer
  std::string coast_path;     // the outline cut to; "" for none
  FileVersion coast_version;  // of that outline
  GazetteerAreas areas;       // the parishes, the cut, the county colours
  ParishCells cells;          // of the whole file
  // The area of every county, by code, as a map draws it, and the box of
  // each in a map's drawing units.
  std::vector<MapArea> county_areas;
  std::vector<MapBox> area_boxes;
};

// The cells of the last version worked out. Shared by the server's threads:
// one works out a new version while the others wait for it.
struct KeptCells {
  std::mutex mutex;
  std::shared_ptr<const GazetteerCells> kept;  // null until the first
  long builds = 0;  // versions worked out, for the tests
};

// The cells of the gazetteer at `places.gazetteer` in its version
// `version` (one that passed the check), cut to the coast outline found
// from `places` as it is now: the kept ones when they are of both
// versions, else worked out from the file and kept. Null with the reason in
// `error` when the file is no longer of that version, cannot be read, or
// the cells cannot be worked out (always in a build without cells).
std::shared_ptr<const GazetteerCells> gazetteer_cells(
    KeptCells* kept, const DataPlaces& places, const FileVersion& version,
    std::string* error);

// A map of more cells than this draws the kept county areas whole.
constexpr size_t WHOLE_AREAS_CELLS = 1000;

// The county colours and areas of the map of `answer`, from `cells`: for a
// map whose frame holds more than WHOLE_AREAS_CELLS sites, the kept areas of
// the counties that meet it, whole (the frame clips them), as working out
// the union of that many cells again would take longer than the rest of
// the answer; for a smaller map, and a neighbours map, the areas of the
// cells round its frame, as the tool draws them. False with the reason in
// `error` when those cannot be worked out; the map is then left as it was.
bool add_kept_map_areas(const GazetteerCells& cells, Answer* answer,
                        std::string* error);
