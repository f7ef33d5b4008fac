// The commands find, near and distance of velmoran-gazetteer: the parishes
// that a name matches, the parishes within a distance of one, and the
// distance between two, answered in one of the output formats.
#pragma once

#include <memory>
#include <string>

#include "answers/answer.h"
#include "cell_answers/map_areas.h"
#include "cells/parish_cells.h"
#include "command_options.h"

// The help text of `command`, one of those three: its usage lines first.
std::string answer_help(const char* command);

// Runs `command`, one of those three, with its options and operands as
// read; returns the exit status: 0 something found, 1 nothing found or a
// file, a grid position or standard output at fault, 2 a wrong value or a
// name that matches several parishes.
int answer_command(const char* command, const CommandOptions& options);

// The cells' cut for the tool's answers (see map_cell_options), shared out
// among up to TOOL_CELL_THREADS cores.
constexpr unsigned TOOL_CELL_THREADS = 4;
CellOptions tool_cell_options(bool national_grid,
                              std::shared_ptr<const CoastOutline> coast);

// A gazetteer's parishes and county colours read for a map (see
// load_gazetteer_areas): `read` false where the file does not open or the
// build has no cells (the map then has no areas, and nothing is said).
struct LoadedAreas {
  bool read = false;
  bool ok = false;
  GazetteerAreas areas;
  std::string error;
};
LoadedAreas load_county_areas(const std::string& path);
// Adds them to the svg map of `answer`, cut to its outline; where they
// could not be worked out, a warning says why.
void add_county_areas(LoadedAreas loaded, Answer* answer);

// Adds to the svg map of `answer` the county areas and colours of the
// gazetteer at `path`, as every map of the tool has them. Where the file
// gives none, the map colours its own dots and a warning says why; a build
// without cells adds nothing and says nothing (its maps are as they were).
void add_county_areas(const std::string& path, Answer* answer);

// After a gazetteer that could not be read: when none was named and there
// is no parish.dat here, how to name one (and the installed sample).
void report_missing_gazetteer(const CommandOptions& options);

// The paragraph that the help texts end with in a build without PROJ
// (what csv, json, geojson and --at then do); empty in a build with it.
const char* lon_lat_help_note();
