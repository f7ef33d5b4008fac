#include "answer_commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "answer_options.h"
#include "answers/answer.h"
#include "answers/answer_output.h"
#include "answers/parish_naming.h"
#include "distance/distance_sort.h"
#include "distance/radius_scan.h"
#include "files/exit_status.h"
#include "files/standard_output.h"
#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/grid_distance.h"

namespace {

constexpr int FOUND = STATUS_DONE;
constexpr int NOTHING_FOUND = STATUS_NOT_FOUND;
constexpr int FAULT = STATUS_FAULT;
constexpr int WRONG_COMMAND_LINE = STATUS_USAGE;

const char* const COMMON_OPTIONS =
    "  --file PATH        the gazetteer (default parish.dat here)\n"
    "  --format FORMAT    text (the program's tables, the default), csv,\n"
    "                     json, geojson or svg (a map)\n"
    "  --grid EPSG:NNNN   the grid of the positions, for the longitude and\n"
    "                     latitude of csv, json and geojson (default\n"
    "                     EPSG:27700, the British National Grid)\n"
    "  --exact            names equal to NAME (the default)\n"
    "  --start            names that begin with NAME\n"
    "  --substring        names that hold NAME anywhere\n"
    "  --soundex          names that sound like NAME\n";

const char* const FIND_HELP =
    "Usage: velmoran-gazetteer find [OPTION]... NAME\n"
    "\n"
    "Lists the parishes whose name matches NAME, in the order of the file.\n"
    "NAME is upper-cased and may hold up to 99 characters.\n"
    "\n";
const char* const FIND_OPTIONS =
    "  --county CODE      only the parishes of county CODE\n"
    "  --help             this text\n"
    "\n"
    "Exit status: 0 parishes found, 1 none found or a file at fault,\n"
    "2 a wrong command line.\n";

const char* const NEAR_HELP =
    "Usage: velmoran-gazetteer near [OPTION]... NAME RADIUS\n"
    "\n"
    "Lists the parishes within RADIUS miles (or km) of the parish NAME,\n"
    "the parish itself included, in the order of the file.\n"
    "\n";
const char* const NEAR_OPTIONS =
    "  --km               RADIUS and the distances in kilometres\n"
    "  --sorted           nearest first, in the order of the program's sort\n"
    "                     by distance\n"
    "  --county CODE      NAME's parish is in county CODE\n"
    "  --pick N           NAME's parish is the Nth of its matches\n"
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

int report(int status, const std::string& message) {
  std::fprintf(stderr, "velmoran-gazetteer: %s", message.c_str());
  if (message.empty() || message.back() != '\n') std::fputc('\n', stderr);
  return status;
}

int usage_error(const char* command, const std::string& message) {
  report(WRONG_COMMAND_LINE, message);
  std::fprintf(stderr, "Try 'velmoran-gazetteer %s --help' for more.\n",
               command);
  return WRONG_COMMAND_LINE;
}

// Opens the gazetteer at `path`; false with the message printed.
bool open_file(const std::string& path, GazetteerReader* reader, int* status) {
  errno = 0;
  OpenStatus opened = open_gazetteer(reader, path.c_str());
  if (opened == OpenStatus::opened) return true;
  if (opened == OpenStatus::no_memory) {
    *status = report(FAULT, "out of memory");
  } else {
    *status = report(
        FAULT, path + ": cannot open the gazetteer: " +
                   (errno != 0 ? std::strerror(errno) : "not a regular file"));
  }
  return false;
}

// False, with the message printed, when a read of the gazetteer failed: a
// list from a file read only in part would be wrong.
bool read_whole(const GazetteerReader& reader, const std::string& path,
                int* status) {
  if (reader.read_error == 0) return true;
  *status = report(FAULT, path + ": cannot read the gazetteer: " +
                              std::strerror(reader.read_error));
  return false;
}

// The one parish of `name` (name number `index` of the command line);
// false, with the message printed and the status set, when there is none
// or several, or it has no grid position to measure from.
bool named_parish(GazetteerReader* reader, const AnswerOptions& options,
                  const std::string& name, size_t index, Parish* parish,
                  int* status) {
  std::string query;
  std::string message;
  if (!name_query(name, &query, &message)) {
    *status = report(WRONG_COMMAND_LINE, message);
    return false;
  }
  NameChoice choice = choice_for_name(options, index);
  std::vector<Parish> matches =
      matching_parishes(reader, options.type, query, choice.county);
  if (!read_whole(*reader, options.file, status)) return false;
  switch (name_one_parish(matches, query, choice, parish, &message)) {
    case Naming::one:
      break;
    case Naming::none:
      *status = report(NOTHING_FOUND, message);
      return false;
    case Naming::ambiguous:
    case Naming::bad_pick:
      *status = report(WRONG_COMMAND_LINE, message);
      return false;
  }
  if (!parish->grid_known) {
    *status = report(FAULT, "'" + query + "' is " + trimmed(parish->name) +
                                ", " + parish->county +
                                ", whose grid position is unknown: no "
                                "distance can be measured from it");
    return false;
  }
  return true;
}

int emit(const AnswerOptions& options, Answer* answer, int status) {
  std::string error;
  if (!write_answer(options.format, options.grid, answer, &error)) {
    return report(WRONG_COMMAND_LINE, error);
  }
  return check_standard_output("velmoran-gazetteer", status, STATUS_FAULT);
}

int find_command(const AnswerOptions& options) {
  Answer answer;
  answer.kind = AnswerKind::find;
  std::string message;
  if (!name_query(options.operands[0], &answer.query, &message)) {
    return usage_error("find", message);
  }
  GazetteerReader reader;
  int status = FAULT;
  if (!open_file(options.file, &reader, &status)) return status;
  std::string county = choice_for_name(options, 0).county;
  std::vector<Parish> matches =
      matching_parishes(&reader, options.type, answer.query, county);
  if (!read_whole(reader, options.file, &status)) return status;
  for (const Parish& parish : matches) {
    answer.rows.push_back({parish, false, 0, {}});
  }
  if (matches.empty()) {
    report(NOTHING_FOUND, "no parish matches '" + answer.query + "'" +
                              (county.empty() ? "" : " in county " + county));
  }
  return emit(options, &answer, matches.empty() ? NOTHING_FOUND : FOUND);
}

int near_command(const AnswerOptions& options) {
  Answer answer;
  answer.kind = AnswerKind::near;
  answer.unit = options.unit;
  std::string message;
  if (!name_query(options.operands[0], &answer.query, &message)) {
    return usage_error("near", message);
  }
  if (!radius_km(options.operands[1], options.unit, &answer.radius_km,
                 &message)) {
    return usage_error("near", message);
  }
  GazetteerReader reader;
  int status = FAULT;
  if (!open_file(options.file, &reader, &status)) return status;
  if (!named_parish(&reader, options, options.operands[0], 0, &answer.centre,
                    &status)) {
    return status;
  }
  answer.has_centre = true;
  std::vector<Parish> parishes;
  std::vector<double> distances;
  scan_radius(&reader, answer.centre, answer.radius_km,
              [&](const Parish& parish, double km) {
                parishes.push_back(parish);
                distances.push_back(km);
                return true;
              });
  if (!read_whole(reader, options.file, &status)) return status;
  if (options.sorted && !sort_list_by_distance(&parishes, &distances)) {
    return report(FAULT, "out of memory");
  }
  answer.rows.reserve(parishes.size());
  for (size_t i = 0; i < parishes.size(); ++i) {
    answer.rows.push_back({parishes[i], true, distances[i], {}});
  }
  return emit(options, &answer, answer.rows.empty() ? NOTHING_FOUND : FOUND);
}

int distance_command(const AnswerOptions& options) {
  Answer answer;
  answer.kind = AnswerKind::distance;
  answer.unit = options.unit;
  std::string message;
  for (const std::string& name : options.operands) {
    std::string query;
    if (!name_query(name, &query, &message)) {
      return usage_error("distance", message);
    }
    if (answer.query.empty()) answer.query = query;
  }
  GazetteerReader reader;
  int status = FAULT;
  if (!open_file(options.file, &reader, &status)) return status;
  Parish first{};
  Parish second{};
  if (!named_parish(&reader, options, options.operands[0], 0, &first,
                    &status) ||
      !named_parish(&reader, options, options.operands[1], 1, &second,
                    &status)) {
    return status;
  }
  answer.has_centre = true;
  answer.centre = first;
  answer.rows.push_back({first, true, 0, {}});
  answer.rows.push_back({second, true, grid_distance(first, second), {}});
  return emit(options, &answer, FOUND);
}

}  // namespace

bool is_answer_command(const char* command) {
  return std::strcmp(command, "find") == 0 ||
         std::strcmp(command, "near") == 0 ||
         std::strcmp(command, "distance") == 0;
}

int answer_command(int argc, char** argv) {
  const char* command = argv[0];
  AnswerOptions options;
  std::string error;
  if (!parse_answer_options(command, argc, argv, &options, &error)) {
    return usage_error(command, error);
  }
  if (options.help) {
    const bool find = std::strcmp(command, "find") == 0;
    const bool near = std::strcmp(command, "near") == 0;
    std::fputs(find ? FIND_HELP : near ? NEAR_HELP : DISTANCE_HELP, stdout);
    std::fputs("Options:\n", stdout);
    std::fputs(COMMON_OPTIONS, stdout);
    std::fputs(find   ? FIND_OPTIONS
               : near ? NEAR_OPTIONS
                      : DISTANCE_OPTIONS,
               stdout);
    return check_standard_output("velmoran-gazetteer", FOUND, STATUS_FAULT);
  }
  if (std::strcmp(command, "find") == 0) return find_command(options);
  if (std::strcmp(command, "near") == 0) return near_command(options);
  return distance_command(options);
}
