#include "gazetteer_tool.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "answer_commands.h"
#include "answers/answer_values.h"
#include "build_command.h"
#include "check_command.h"
#include "files/exit_status.h"
#include "files/standard_output.h"

namespace {

const char* const HELP_TEXT =
    "Usage: velmoran-gazetteer build PLACES.csv OUT.dat\n"
    "       velmoran-gazetteer check FILE.dat\n"
    "       velmoran-gazetteer find [OPTION]... NAME\n"
    "       velmoran-gazetteer near [OPTION]... NAME RADIUS\n"
    "       velmoran-gazetteer distance [OPTION]... NAME1 NAME2\n"
    "       velmoran-gazetteer --help\n"
    "\n"
    "Builds and checks parish.dat, the gazetteer of velmoran, and answers\n"
    "from it: the parishes of a name, those near one, and distances.\n"
    "\n"
    "build  reads a CSV table with a header line and the columns name,\n"
    "       county, county2, map_ref, grid_x and grid_y (found by name, in\n"
    "       any order; other columns are ignored), upper-cases the names,\n"
    "       sorts the places by name and writes 67-byte records to OUT.dat.\n"
    "       PLACES.csv is a regular file, or - for standard input; its\n"
    "       lines end in LF or CR LF and hold at most 65536 bytes.\n"
    "       Every bad row is reported as FILE:LINE: what is wrong, and then\n"
    "       nothing is written. Empty grid_x and grid_y give a parish\n"
    "       whose position is unknown; one of them alone is refused, as are\n"
    "       a table without rows and an OUT.dat that is not a regular file\n"
    "       or is the table itself. A row that gives the same record as an\n"
    "       earlier one draws a warning.\n"
    "check  reports every problem of a gazetteer (a regular file) as\n"
    "       FILE: record N: what is wrong (records counted from 0) and ends\n"
    "       with a line\n"
    "       N records, M problems.\n"
    "find, near and distance write their answer as text, csv, json,\n"
    "       geojson or svg; 'velmoran-gazetteer COMMAND --help' tells more.\n"
    "\n"
    "Exit status: 0 done, 1 bad data, a file that cannot be read or\n"
    "written, or memory run out, 2 a wrong command line. find, near and\n"
    "distance: 0 found, 1 nothing found, 2 also a name of several parishes.\n";

int usage_error(const char* what) {
  std::fprintf(stderr, "velmoran-gazetteer: %s\n", what);
  std::fputs(
      "Usage: velmoran-gazetteer build PLACES.csv OUT.dat\n"
      "       velmoran-gazetteer check FILE.dat\n"
      "       velmoran-gazetteer find|near|distance [OPTION]... NAME...\n"
      "Try 'velmoran-gazetteer --help' for more.\n",
      stderr);
  return STATUS_USAGE;
}

int run_commands(int argc, char** argv) {
  if (argc < 2) return usage_error("no command given");
  const char* command = argv[1];
  if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0 ||
      std::strcmp(command, "help") == 0) {
    std::fputs(HELP_TEXT, stdout);
    return check_standard_output("velmoran-gazetteer", STATUS_DONE,
                                 STATUS_FAULT);
  }
  if (std::strcmp(command, "build") == 0) {
    if (argc != 4) return usage_error("build needs PLACES.csv and OUT.dat");
    return build_command(argv[2], argv[3]);
  }
  if (std::strcmp(command, "check") == 0) {
    if (argc != 3) return usage_error("check needs one FILE.dat");
    return check_command(argv[2]);
  }
  if (is_answer_command(command)) return answer_command(argc - 1, argv + 1);
  std::string what = "unknown command " + quoted(command);
  return usage_error(what.c_str());
}

}  // namespace

int run_gazetteer_tool(int argc, char** argv) {
  try {
    return run_commands(argc, argv);
  } catch (const std::bad_alloc&) {
    // A table too big for the memory at hand: nothing has been written.
    std::fputs("velmoran-gazetteer: out of memory\n", stderr);
    return STATUS_FAULT;
  }
}
