/*
 * Matches the arguments against two exact words, writes the answer or the refusal itself, and
 * hands the caller a yes or no plus an exit status.
 */
#include "app/command_line.h"

#include <cstdio>
#include <cstring>

#include "build_features.h"
#include "files/standard_output.h"
#include "texts/shown_text.h"

namespace {

const char* const USAGE =
    "Usage: velmoran\n"
    "       velmoran --help | --version\n"
    "\n"
    "Finds parishes in a gazetteer by name (exact name, start of name,\n"
    "substring or Soundex), lists every parish within a distance of one,\n"
    "writes that list to a report file, gives the distance between two\n"
    "parishes, and shows the Chapman county codes. It is driven by its\n"
    "menus: every answer is one typed line.\n"
    "\n"
    "It reads parish.dat (the gazetteer) and chapman.txt (the county codes)\n"
    "from the current directory. The manual: man velmoran.\n";

}  // namespace

bool command_line_says_run(int argc, char** argv, int* status) {
  // Leaves `*status` unset, so the caller gives it a value beforehand; an `argc` of 0 also ends
  // here, before `argv[1]` is read.
  if (argc <= 1) return true;
  // The count must be exactly 2: `velmoran --help x` has 3 and is refused with status 2.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(USAGE, stdout);
    *status = 0;
  } else if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::fputs(version_text("velmoran").c_str(), stdout);
    *status = 0;
  } else {
    // The argument may hold any byte, so it is printed through `shown_text`.
    print_error("velmoran: unknown argument '%s'\n",
                shown_text(argv[1]).c_str());
    print_error("%s", USAGE);
    *status = 2;
  }
  return false;
}
