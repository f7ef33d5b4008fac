/*
 * Answers the find, near, distance and neighbours commands of the command-line tool. The command
 * word becomes a kind of answer, the parsed options become a request, and the result goes to
 * standard output while messages and warnings go to standard error. For maps and cells, slow
 * loading starts in other threads before the query; the map's outline is found before the query
 * too, because cells are cut to it. County areas come in two steps, loading and then joining to
 * the answer, and a failure after the gazetteer was opened costs a warning, not the answer. The
 * help texts are put together here from shared and separate parts.
 */
#include "answer_commands.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "answers/answer.h"
#include "answers/answer_output.h"
#include "answers/answer_query.h"
#include "cell_answers/colour_cache.h"
#include "cell_answers/map_areas.h"
#include "cell_answers/neighbour_query.h"
#include "command_options.h"
#include "files/exit_status.h"
#include "files/file_input.h"
#include "files/loaded_module.h"
#include "files/standard_output.h"
#include "gazetteer_files/gazetteer_build.h"
#include "map_files/map_sources.h"
#include "texts/shown_text.h"

namespace {

// The help texts below state these statuses as plain numbers, 1 for nothing found or a fault and 2
// for a wrong command line, so the shared constants and the texts must change together.
constexpr int FOUND = STATUS_DONE;
constexpr int NOTHING_FOUND = STATUS_NOT_FOUND;
constexpr int FAULT = STATUS_FAULT;
constexpr int WRONG_COMMAND_LINE = STATUS_USAGE;

// Printed for each of the commands, between its usage and its own options.
const char* const COMMON_OPTIONS =
    "  --file PATH        the gazetteer (default parish.dat here)\n"
    "  --format FORMAT    text (the program's tables, the default), csv,\n"
    "                     json, geojson, geojsonseq (GeoJSON text sequence,\n"
    "                     RFC 8142) or svg (a map; the names in any case)\n"
    "  --grid EPSG:NNNN   the grid of the positions, for the longitude and\n"
    "                     latitude of csv, json, geojson and geojsonseq\n"
    "                     (default EPSG:27700, the British National Grid;\n"
    "                     a grid given is checked in every format); an svg\n"
    "                     map shows land and 100-km squares on the default\n"
    "                     grid only\n"
    "  --title TEXT       the title of the svg map\n"
    "  --exact            names equal to NAME (the default)\n"
    "  --start            names that begin with NAME\n"
    "  --substring        names that hold NAME anywhere\n"
    "  --soundex          names that sound like NAME\n";

// The two escapes are the UTF-8 bytes of an o with a circumflex. The n after them is no
// hexadecimal digit, so the second escape ends where it should.
const char* const FIND_HELP =
    "Usage: velmoran-gazetteer find [OPTION]... NAME\n"
    "       velmoran-gazetteer find [OPTION]... --names FILE\n"
    "\n"
    "Lists the parishes whose name matches NAME, in the order of the file.\n"
    "NAME is spelled in ASCII as build spells names (Ynys M\xC3\xB4n is YNYS\n"
    "MON), upper-cased, and may hold up to 99 characters.\n"
    "\n";
// The limit of 1000000 names repeats STANDARD_INPUT_NAMES by hand; a change to one needs the
// other.
const char* const FIND_OPTIONS =
    "  --county CODE      only the parishes of county CODE\n"
    "  --names FILE       every name of FILE (- for standard input, which\n"
    "                     may give at most 1000000 names and 1000000000\n"
    "                     bytes, 1 GB), one a line, in one answer: the name\n"
    "                     as a first column (csv) or member (json,\n"
    "                     geojson), a table for each (text), one map (svg);\n"
    "                     the names that match nothing are listed on\n"
    "                     standard error\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 parishes found (for every name), 1 none found (for a\n"
    "name) or a file at fault, 2 a wrong command line.\n";

const char* const NEAR_HELP =
    "Usage: velmoran-gazetteer near [OPTION]... NAME RADIUS\n"
    "       velmoran-gazetteer near [OPTION]... --at REF RADIUS\n"
    "\n"
    "Lists the parishes within RADIUS miles (or km) of the parish NAME,\n"
    "the parish itself included, or of the position REF, in the order of\n"
    "the file.\n"
    "\n";
// The latitude,longitude form of --at needs PROJ; in a build without it the note at the end of the
// help withdraws it.
const char* const NEAR_OPTIONS =
    "  --km               RADIUS and the distances in kilometres\n"
    "  --sorted           nearest first, in the order of the program's sort\n"
    "                     by distance\n"
    "  --county CODE      NAME's parish is in county CODE\n"
    "  --pick N           NAME's parish is the Nth of its matches\n"
    "  --at REF           measure from REF in place of a parish: a map\n"
    "                     reference of 4, 6, 8 or 10 figures, with or\n"
    "                     without spaces (ST7564, ST 75 64, ST 7500 6400),\n"
    "                     from the centre of its square; or latitude,longitude\n"
    "                     in degrees with decimal points (51.38,-2.36)\n"
    "  --help             this text\n"
    "\n"
    "When NAME matches several parishes nothing is listed: they are shown\n"
    "numbered on standard error, to be chosen with --county or --pick.\n"
    "Exit status: 0 parishes found, 1 NAME matches none, a parish without a\n"
    "grid position or a file at fault, 2 a wrong command line or a NAME\n"
    "that matches several parishes.\n";

const char* const DISTANCE_HELP =
    "Usage: velmoran-gazetteer distance [OPTION]... NAME1 NAME2\n"
    "\n"
    "Gives the distance between the parishes NAME1 and NAME2 in miles\n"
    "(or km).\n"
    "\n";
const char* const DISTANCE_OPTIONS =
    "  --km               the distance in kilometres\n"
    "  --county CODE      the parish is in county CODE\n"
    "  --pick N           the parish is the Nth of its matches\n"
    "                     (given once, --county and --pick serve both names;\n"
    "                     given twice, the first serves NAME1, the second\n"
    "                     NAME2)\n"
    "  --help             this text\n"
    "\n"
    "When a name matches several parishes no distance is given: they are\n"
    "shown numbered on standard error, to be chosen with --county or --pick.\n"
    "Exit status: 0 distance given, 1 a name that matches none, a parish\n"
    "without a grid position or a file at fault, 2 a wrong command line or\n"
    "a name that matches several parishes.\n";

const char* const NEIGHBOURS_HELP =
    "Usage: velmoran-gazetteer neighbours [OPTION]... NAME\n"
    "       velmoran-gazetteer neighbours [OPTION]... --at REF\n"
    "\n"
    "Lists the parishes whose cells share a border with the cell of the\n"
    "parish NAME (or of the parish whose cell holds the position REF),\n"
    "nearest first, each with its distance and the length of the border,\n"
    "in miles (or km). A parish's cell is the land nearer to the centre of\n"
    "its kilometre square than to any other parish's, within 15 km of it:\n"
    "an area drawn from the parishes' positions, not a historic boundary.\n"
    "Parishes in one square share its cell, and the answer names them.\n"
    "\n";
const char* const NEIGHBOURS_OPTIONS =
    "  --km               the distances and borders in kilometres\n"
    "  --county CODE      NAME's parish is in county CODE\n"
    "  --pick N           NAME's parish is the Nth of its matches\n"
    "  --at REF           the parish whose cell holds REF, in place of NAME:\n"
    "                     a map reference (ST7564, ST 75 64) or\n"
    "                     latitude,longitude (51.38,-2.36)\n"
    "  --help             this text\n"
    "\n"
    "When NAME matches several parishes nothing is listed: they are shown\n"
    "numbered on standard error, to be chosen with --county or --pick.\n"
    "Exit status: 0 neighbours found, 1 none found, NAME matching none, a\n"
    "parish without a grid position, a file at fault or a build without\n"
    "cells, 2 a wrong command line or a NAME that matches several parishes.\n";

const char* const WITHOUT_PROJ_NOTE =
    "\n"
    "This velmoran-gazetteer was built without PROJ: csv, json, geojson and\n"
    "geojsonseq carry the grid positions only, without longitude and\n"
    "latitude, and --at takes map references only.\n";

// Hands status back so that a caller can report and return in one statement. The message is an
// argument of "%s" and never the format itself, since a per cent sign in a file name would be
// taken for a conversion.
int report(int status, const std::string& message) {
  print_error("velmoran-gazetteer: %s", message.c_str());
  // Some messages may bring their own line break; one is added only where it is missing, also
  // after an empty message.
  if (message.empty() || message.back() != '\n') print_error("\n");
  return status;
}

int usage_error(const char* command, const std::string& message) {
  report(WRONG_COMMAND_LINE, message);
  print_error("Try 'velmoran-gazetteer %s --help' for more.\n", command);
  return WRONG_COMMAND_LINE;
}

// True only when the path does not exist. A file that cannot be reached for another reason, such
// as a folder without permission, is not missing. errno has a meaning only after access has
// failed, hence the order of the two tests.
bool is_missing(const std::string& path) {
  return ::access(path.c_str(), F_OK) != 0 && errno == ENOENT;
}

// Run where there is no parish.dat, as in a new folder: how to name one,
// and the sample that an installed copy has.
void report_where_gazetteers_are() {
  std::string sample = installed_data_folder() + "/" + PARISH_FILE;
  char resolved[PATH_MAX];
  // realpath serves twice: it fails when no sample is installed, which leaves the shorter hint,
  // and otherwise gives an absolute path that can be copied into a command from any folder.
  if (::realpath(sample.c_str(), resolved) == nullptr) {
    report(FAULT, "name a gazetteer with --file PATH");
    return;
  }
  report(FAULT,
         "name a gazetteer with --file PATH, such as the installed sample: "
         "--file " +
             shown_text(resolved));
}

// The exit status of a result that is not an answer to write.
int status_of(AnswerStatus status) {
  // There is no default label, so a compiler can warn about a status added later without a case;
  // the return below the switch covers values outside the list.
  switch (status) {
    case AnswerStatus::found:
      return FOUND;
    case AnswerStatus::nothing_found:
      return NOTHING_FOUND;
    // An ambiguous name counts as a wrong command line because the user settles it there, with
    // --county or --pick.
    case AnswerStatus::ambiguous:
    case AnswerStatus::bad_pick:
    case AnswerStatus::wrong_value:
      return WRONG_COMMAND_LINE;
    case AnswerStatus::no_grid_position:
    case AnswerStatus::file_fault:
      return FAULT;
  }
  return FAULT;
}

// The names that standard input, which may never end, may give.
constexpr long STANDARD_INPUT_NAMES = 1000000;

// The names of `path` ("-" for standard input), one a line, without the
// blanks around them; blank lines are left out. False with the message printed
// and `status` set when the file cannot be read or holds no name.
bool names_from_file(const std::string& path, std::vector<std::string>* names,
                     int* status) {
  const std::string label = path == "-" ? "standard input" : shown_text(path);
  FileInput input;
  TextBounds bounds;
  bounds.max_line = CSV_LINE_LIMIT;
  bounds.max_input_lines = STANDARD_INPUT_NAMES;
  // The broken limits are tried first, and a line that is too long is named by its number in the
  // form label:line. The system's error text is used only when no limit was the cause.
  if (!read_text_input(path, bounds, &input)) {
    std::string why =
        input.long_line > 0 ? label + ":" + std::to_string(input.long_line) +
                                  ": the line is longer than " +
                                  std::to_string(CSV_LINE_LIMIT) + " bytes"
        : input.too_many_lines
            ? "--names " + label + ": more than " +
                  std::to_string(STANDARD_INPUT_NAMES) + " names"
        : input.too_many_bytes
            ? "--names " + label + ": more than " +
                  std::to_string(STANDARD_INPUT_BYTES) + " bytes"
            : "--names " + label + ": cannot read: " + input.error;
    *status = report(FAULT, why);
    return false;
  }
  size_t at = 0;
  const std::string& text = input.content;
  // A last line without a line break counts too. From "WICK\r\n\n  THURSO " come WICK and THURSO:
  // the carriage return goes first, since it is not among the blanks, and the empty line gives
  // nothing. A name given twice is kept twice, in the order of the file.
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blanks around a name are no part of it.
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos) {
      names->push_back(
          line.substr(first, line.find_last_not_of(" \t") - first + 1));
    }
    at = end + 1;
  }
  // An input that was read but holds no name gives status 2, unlike one that could not be read,
  // which gives 1.
  if (names->empty()) {
    *status =
        report(WRONG_COMMAND_LINE, "--names " + label + ": no name in it");
    return false;
  }
  return true;
}

// Takes one command from its options to its exit status. The operands are used without a look at
// their number, so the caller must have checked that the command has all it needs.
int answer(const char* command, const CommandOptions& options,
           AnswerKind kind) {
  std::vector<std::string> result_warnings;
  AnswerRequest request;
  request.kind = kind;
  request.at = options.at;
  request.grid = options.grid;
  if (!options.names_file.empty()) {
    request.name_list = true;
    int status = FOUND;
    if (!names_from_file(options.names_file, &request.names, &status)) {
      return status;
    }
  } else if (!options.at.empty()) {
    // With --at there is no NAME, so the radius is the first operand here and the second in the
    // branch below.
    if (kind == AnswerKind::near) request.radius = options.operands[0];
  } else {
    request.names.push_back(options.operands[0]);
    if (kind == AnswerKind::near) request.radius = options.operands[1];
    if (kind == AnswerKind::distance) {
      request.names.push_back(options.operands[1]);
    }
  }
  request.type = options.type;
  // The longer of the two lists decides: two --county and one --pick make two choices, a single
  // --county makes one, and neither makes none.
  size_t choices = std::max(options.counties.size(), options.picks.size());
  for (size_t i = 0; i < choices; ++i) {
    request.choices.push_back(choice_for_name(options, i));
  }
  request.unit = options.unit;
  request.sorted = options.sorted;

  std::string error;
  // A grid given is checked before anything is asked, in every format.
  if (!options.grid.empty() && !grid_is_usable(options.grid, &error)) {
    return report(WRONG_COMMAND_LINE, error);
  }
  // An answer with cells loads the geometry module, and a map reads its
  // county colours and parishes from the gazetteer, while the map's outline
  // is read: together they take about as long as the cells.
  bool maps = options.format == AnswerFormat::svg;
  // A future from std::async waits for its thread when it is destroyed, so the loading has ended
  // by the time this function returns, on the early returns as well.
  std::future<void> module;
  if ((maps || kind == AnswerKind::neighbours) && cells_available()) {
    module = std::async(std::launch::async, load_cells_module);
  }
  std::future<LoadedAreas> areas;
  // Has something to wait for only when a map is asked for in a build with cells; valid() tells
  // the two cases apart further down. The path is copied for the thread.
  if (maps && cells_available()) {
    areas = std::async(std::launch::async, load_county_areas, options.file);
  }
  // The cells are cut to the land of the map's outline, on the national
  // grid; the same outline serves the map.
  MapSources map;
  if (options.format == AnswerFormat::svg || kind == AnswerKind::neighbours) {
    map = find_map_sources({options.file, installed_data_folder()},
                           options.title, options.grid, &result_warnings);
  }
  // The coast must be known by now, as the cells of neighbours are cut to it; the other kinds of
  // answer need no cell options.
  AnswerResult result =
      kind == AnswerKind::neighbours
          ? neighbour_query(options.file, request,
                            tool_cell_options(map.national_grid, map.coast))
          : answer_query(options.file, request);
  // Only a wrong value gets the hint to the command's help. Any other message is printed with its
  // own status and does not end the call: result.answered decides whether there is something to
  // write.
  if (result.status == AnswerStatus::wrong_value) {
    return usage_error(command, result.message);
  }
  if (!result.message.empty()) report(status_of(result.status), result.message);
  if (result.status == AnswerStatus::file_fault) {
    report_missing_gazetteer(options);
  }
  if (!result.answered) return status_of(result.status);
  // The warnings of the map search were collected apart because no answer existed yet to hold
  // them.
  result.answer.warnings.insert(result.answer.warnings.end(),
                                result_warnings.begin(), result_warnings.end());
  if (options.format == AnswerFormat::svg) {
    // Must be set before the county areas are added, since they take their grid and coast from the
    // answer's map.
    result.answer.map = map;
    add_county_areas(areas.valid() ? areas.get() : LoadedAreas{},
                     &result.answer);
  }
  if (!write_answer(options.format, options.grid, &result.answer, &error)) {
    return report(WRONG_COMMAND_LINE, error);
  }
  // Warnings come after the answer and leave the exit status alone: what report returns is not
  // used here.
  for (const std::string& warning : result.answer.warnings) {
    report(FOUND, "warning: " + warning);
  }
  return check_standard_output("velmoran-gazetteer", status_of(result.status),
                               STATUS_FAULT);
}

}  // namespace

// Cell options for a program that gives one answer and ends. The standard library may give 0 for
// the number of cores when it cannot tell; the clamp makes that 1, and holds larger numbers to
// TOOL_CELL_THREADS.
CellOptions tool_cell_options(bool national_grid,
                              std::shared_ptr<const CoastOutline> coast) {
  CellOptions options = map_cell_options(national_grid, std::move(coast));
  // One answer is waited for: its cells are shared out among the cores.
  options.threads =
      std::clamp(std::thread::hardware_concurrency(), 1u, TOOL_CELL_THREADS);
  return options;
}

// First step of the county areas. It opens the gazetteer with a reader of its own, so it can run
// in a thread beside the query. Without cells, or when the file does not open, read is not set and
// no warning about areas follows.
LoadedAreas load_county_areas(const std::string& path) {
  LoadedAreas loaded;
  if (!cells_available()) return loaded;
  GazetteerReader reader;
  if (open_gazetteer(&reader, path.c_str()) != OpenStatus::opened) {
    return loaded;
  }
  // Set before the loading is tried: from here on a failure is passed on in error and becomes a
  // warning.
  loaded.read = true;
  // The cut to the coast is set when the map's outline is known.
  loaded.ok = load_gazetteer_areas(
      &reader, tool_cell_options(true, nullptr),
      colour_cache_folder(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")),
      &loaded.areas, &loaded.error);
  return loaded;
}

// Second step, for when the answer's map is set. Areas that were never read are passed over in
// silence; a failure in either step adds one warning and leaves the answer to be written without
// them.
void add_county_areas(LoadedAreas loaded, Answer* answer) {
  if (!loaded.read) return;
  // Starts with the reason left by the loading; when that went well, add_map_areas can put its own
  // here.
  std::string error = loaded.error;
  if (loaded.ok) {
    // The areas were loaded as if on the national grid and without a coast, since the outline was
    // not known then. The answer's map now supplies both.
    loaded.areas.options =
        tool_cell_options(answer->map.national_grid, answer->map.coast);
    if (add_map_areas(loaded.areas, answer, &error)) return;
  }
  answer->warnings.push_back("no county areas: " + error);
}

// Both steps one after the other, without a thread; here too the answer's map must be set first.
void add_county_areas(const std::string& path, Answer* answer) {
  add_county_areas(load_county_areas(path), answer);
}

// The hint is for a user who named no gazetteer and has none in the folder. With --file given, or
// with a default file that exists but is faulty, the message already printed is enough.
void report_missing_gazetteer(const CommandOptions& options) {
  if (!options.file_given && is_missing(options.file)) {
    report_where_gazetteers_are();
  }
}

// Empty when PROJ is built in, so callers can append it without a test.
const char* lon_lat_help_note() {
  return lon_lat_available() ? "" : WITHOUT_PROJ_NOTE;
}

// Any word other than find, near and neighbours gets the text of distance, the same fallback as in
// answer_command, so a new command needs a branch in both.
std::string answer_help(const char* command) {
  const bool find = std::strcmp(command, "find") == 0;
  const bool near = std::strcmp(command, "near") == 0;
  const bool neighbours = std::strcmp(command, "neighbours") == 0;
  // The first part is made a std::string because two plain character pointers cannot be joined
  // with a plus sign.
  return std::string(find         ? FIND_HELP
                     : near       ? NEAR_HELP
                     : neighbours ? NEIGHBOURS_HELP
                                  : DISTANCE_HELP) +
         "Options:\n" + COMMON_OPTIONS +
         (find         ? FIND_OPTIONS
          : near       ? NEAR_OPTIONS
          : neighbours ? NEIGHBOURS_OPTIONS
                       : DISTANCE_OPTIONS) +
         lon_lat_help_note();
}

// Expects a command word that the caller has already recognised: an unknown one is not refused
// here but answered as distance.
int answer_command(const char* command, const CommandOptions& options) {
  if (std::strcmp(command, "find") == 0) {
    return answer(command, options, AnswerKind::find);
  }
  if (std::strcmp(command, "near") == 0) {
    return answer(command, options, AnswerKind::near);
  }
  if (std::strcmp(command, "neighbours") == 0) {
    return answer(command, options, AnswerKind::neighbours);
  }
  return answer(command, options, AnswerKind::distance);
}
