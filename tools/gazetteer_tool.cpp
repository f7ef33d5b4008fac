/*
 * Picks a command from the first argument, parses the rest of the line for it, and hands the
 * parsed options to the function that does the work, whose status goes back to the caller
 * unchanged. Parsing ends before that work starts, so a wrong command line stops here with
 * STATUS_USAGE. Each help text serves twice: whole when help is asked for, and cut to its opening
 * usage lines under an error message. The outermost function turns running out of memory into an
 * ordinary failure status.
 */
#include "gazetteer_tool.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "answer_commands.h"
#include "answers/answer_values.h"
#include "build_command.h"
#include "build_features.h"
#include "check_command.h"
#include "command_options.h"
#include "files/exit_status.h"
#include "files/standard_output.h"
#include "places_command.h"

namespace {

// The usage lines must come first and end at a blank line, because usage_error prints just that
// part. The full help also gets lon_lat_help_note() added at its end, in run_commands.
const char* const HELP_TEXT =
    "Usage: velmoran-gazetteer build PLACES.csv OUT.dat\n"
    "       velmoran-gazetteer check FILE.dat\n"
    "       velmoran-gazetteer find [OPTION]... NAME\n"
    "       velmoran-gazetteer find [OPTION]... --names FILE\n"
    "       velmoran-gazetteer near [OPTION]... NAME RADIUS\n"
    "       velmoran-gazetteer near [OPTION]... --at REF RADIUS\n"
    "       velmoran-gazetteer distance [OPTION]... NAME1 NAME2\n"
    "       velmoran-gazetteer neighbours [OPTION]... NAME\n"
    "       velmoran-gazetteer places [OPTION]... TREE.ged\n"
    "       velmoran-gazetteer --help | --version\n"
    "\n"
    "Builds and checks parish.dat, the gazetteer of velmoran, and answers\n"
    "from it: the parishes of a name, those near one and next to one,\n"
    "distances, and the parishes of a family tree's places.\n"
    "\n"
    "build  reads a table of places (CSV) with a header line naming the\n"
    "       columns name, county, county2, map_ref, grid_x and grid_y, and\n"
    "       writes them sorted by name as 67-byte records to OUT.dat.\n"
    "check  reports every problem of a gazetteer (a regular file) and ends\n"
    "       with a line\n"
    "       N records, M problems.\n"
    "find, near, distance and neighbours write their answer as text, csv,\n"
    "       json, geojson, geojsonseq or svg.\n"
    "places finds the parishes of a family tree's places (GEDCOM), and\n"
    "       gives the tree back with their positions (--format gedcom).\n"
    "'velmoran-gazetteer COMMAND --help' tells more of each command;\n"
    "velmoran-web gives the same answers in a browser.\n"
    "\n"
    "Exit status: 0 done, 1 bad data, a file that cannot be read or\n"
    "written, or memory run out, 2 a wrong command line. find, near,\n"
    "distance and neighbours: 0 found, 1 nothing found, 2 also a name of\n"
    "several parishes. places: 0 every place found, 1 a place not found.\n";

// The bytes \xC3\xB4 are the UTF-8 form of one accented o. A hex escape runs on for as long as hex
// digits follow, so \xB4 ends properly only because the next letter, n, is not one; an a to f
// there would need the literal split.
const char* const BUILD_HELP =
    "Usage: velmoran-gazetteer build PLACES.csv OUT.dat\n"
    "\n"
    "Reads PLACES.csv (a regular file, or - for standard input, which may\n"
    "give at most 1000000 rows after the header and 1000000000 bytes, 1 GB;\n"
    "lines end in LF or CR LF and hold at most 65536 bytes), a table with a\n"
    "header line that names the columns name, county, county2, map_ref,\n"
    "grid_x and grid_y (in any case and any order; other columns are\n"
    "ignored), separated by commas, semicolons or tabs, whichever the header\n"
    "shows, with fields quoted as in CSV. It upper-cases the names, sorts the\n"
    "places by name and writes them to OUT.dat as 67-byte records.\n"
    "\n"
    "A name may have up to 45 characters. One written with letters outside\n"
    "ASCII (the table in UTF-8) is spelled in ASCII, as the searches need:\n"
    "Ynys M\xC3\xB4n becomes YNYS MON, and a warning gives both spellings. Both\n"
    "codes have exactly 3 characters, the map reference at most 6, the\n"
    "coordinates are whole kilometres from -999 to 9999. Empty grid_x and\n"
    "grid_y give a parish whose position is unknown; one of them alone is\n"
    "refused, as are a table without rows and an OUT.dat that is not a\n"
    "regular file or is the table itself.\n"
    "\n"
    "Every bad row is reported on standard error as FILE:LINE: what is wrong,\n"
    "and then nothing is written. Warnings, for rows that are kept: a name\n"
    "spelled in ASCII, a map reference whose square does not hold the grid\n"
    "position, a row that gives the same record as an earlier one. OUT.dat is\n"
    "written beside itself and renamed when complete.\n"
    "\n"
    "Exit status: 0 written, 1 bad rows (nothing written) or a file that\n"
    "cannot be read or written, 2 a wrong command line.\n";

const char* const CHECK_HELP =
    "Usage: velmoran-gazetteer check FILE.dat\n"
    "\n"
    "Reads FILE.dat (a regular file) as velmoran reads it and reports on\n"
    "standard output every problem that would make the program misread it or\n"
    "miss parishes in it, as FILE: record N: what is wrong (records counted\n"
    "from 0): a size that is not a whole number of 67-byte records (LF line\n"
    "ends in place of CR LF among them), names out of order or in lower case,\n"
    "control bytes, coordinates without digits other than an unknown\n"
    "position, and a map reference whose square does not hold the grid\n"
    "position. The last line is N records, M problems.\n"
    "\n"
    "Exit status: 0 no problems, 1 problems or a file that cannot be read, 2\n"
    "a wrong command line.\n";

int print_text(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  // The result of fputs is not looked at: output is buffered, so a failed write may show only
  // later, and this check decides between the two statuses.
  return check_standard_output("velmoran-gazetteer", STATUS_DONE, STATUS_FAULT);
}

int print_version() { return print_text(version_text("velmoran-gazetteer")); }

// The usage lines that a help text begins with, up to its first blank line.
std::string usage_lines(const std::string& help) {
  // The + 1 keeps the newline that ends the last usage line and drops the blank one: in "Usage:
  // a\n\nMore" the find gives 8, and 9 characters are kept. A text without a blank line would give
  // an empty result, as npos + 1 wraps to 0.
  return help.substr(0, help.find("\n\n") + 1);
}

// For errors met before a command is known, so it shows the usage of the whole tool.
int usage_error(const std::string& what) {
  print_error("velmoran-gazetteer: %s\n", what.c_str());
  // Passed through "%s" so that a percent sign in the text is printed and not read as a format.
  print_error("%s", usage_lines(HELP_TEXT).c_str());
  print_error("Try 'velmoran-gazetteer --help' for more.\n");
  return STATUS_USAGE;
}

// Names not matched here go to answer_help, so callers pass only names that is_command has
// accepted.
std::string help_of(const char* command) {
  if (std::strcmp(command, "build") == 0) return BUILD_HELP;
  if (std::strcmp(command, "check") == 0) return CHECK_HELP;
  if (std::strcmp(command, "places") == 0) return places_help();
  return answer_help(command);
}

// A command line that does not say what the command needs: what is wrong,
// the command's own usage and where to learn more.
int command_usage_error(const char* command, const std::string& what) {
  // The message can hold two lines: a wrong operand count may bring a hint on quoting after a
  // newline.
  print_error("velmoran-gazetteer: %s\n", what.c_str());
  print_error("%s", usage_lines(help_of(command)).c_str());
  print_error("Try 'velmoran-gazetteer %s --help' for more.\n", command);
  return STATUS_USAGE;
}

int run_command(const char* command, int argc, char** argv) {
  CommandOptions options;
  std::string error;
  if (!parse_command_options(command, argc, argv, &options, &error)) {
    return command_usage_error(command, error);
  }
  // Help and version must be dealt with before the operands are used: with either one the parser
  // returns early and leaves options.operands empty. Help wins when both are given.
  if (options.help) return print_text(help_of(command));
  if (options.version) return print_version();
  if (std::strcmp(command, "build") == 0) {
    // Both indexes are valid because the parser has accepted exactly two operands for build.
    return build_command(options.operands[0], options.operands[1]);
  }
  if (std::strcmp(command, "check") == 0) {
    return check_command(options.operands[0]);
  }
  if (std::strcmp(command, "places") == 0) return places_command(options);
  // What remains is find, near, distance or neighbours, which share one entry point and are told
  // apart by the name.
  return answer_command(command, options);
}

int run_commands(int argc, char** argv) {
  if (argc < 2) return usage_error("no command given");
  const char* command = argv[1];
  // Compared by hand, since getopt sees only what follows a command name.
  if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0 ||
      std::strcmp(command, "help") == 0) {
    return print_text(std::string(HELP_TEXT) + lon_lat_help_note());
  }
  if (std::strcmp(command, "--version") == 0) return print_version();
  // Shifts the arguments by one so that the command name takes the place of argv[0], which the
  // option scan skips: "velmoran-gazetteer check a.dat" arrives with argc 3 and is passed on as 2,
  // "check" and "a.dat".
  if (is_command(command)) return run_command(command, argc - 1, argv + 1);
  return usage_error("unknown command " + quoted(command));
}

}  // namespace

int run_gazetteer_tool(int argc, char** argv) {
  try {
    return run_commands(argc, argv);
  } catch (const std::bad_alloc&) {
    // A table too big for the memory at hand: nothing has been written.
    print_error("%s", "velmoran-gazetteer: out of memory\n");
    return STATUS_FAULT;
  }
}
