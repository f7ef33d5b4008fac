// The command lines of velmoran-gazetteer's six commands, read one way:
// their options with getopt_long, --help and --version for each, and their
// operands, counted and checked before any file is opened.
#pragma once

#include <string>
#include <vector>

#include "answers/answer_values.h"
#include "answers/output_format.h"
#include "distance/units.h"
#include "search/search_kind.h"
#include "tree_answers/places_answer.h"

struct CommandOptions {
  bool help = false;
  bool version = false;
  std::string file = "parish.dat";
  bool file_given = false;  // --file was given
  AnswerFormat format = AnswerFormat::text;
  std::string grid;   // empty for the default grid
  std::string title;  // the svg map's title; empty for its own
  Unit unit = Unit::miles;
  bool sorted = false;
  SearchType type = SearchType::exact;
  bool kind_given = false;  // a search kind option was given
  std::string at;           // near --at REF: the reference as given
  std::string names_file;   // find --names FILE ("-" standard input)
  // One per --county or --pick given, in order: the first goes with the
  // first name, the second with the second; a single one serves every name.
  std::vector<std::string> counties;
  std::vector<long> picks;
  std::vector<std::string> operands;
  // places: its --format, and --output FILE (empty: standard output).
  PlacesFormat places_format = PlacesFormat::text;
  std::string output;
};

// True for "build", "check", "find", "near", "distance", "neighbours" and
// "places".
bool is_command(const char* command);

// Reads the options and operands of `command` from argv[1...]: argv[0] is
// the command's own name. build and check take --help and --version only;
// find, near and distance the options of the answers too; places its own
// (--file, --format, --title, --km, --miles, --output). With --help or
// --version the operands are not counted. On a wrong command line returns
// false with the message in `error`, which names the option or operand at
// fault (and, for a name of several words given unquoted, how to quote it).
bool parse_command_options(const char* command, int argc, char** argv,
                           CommandOptions* options, std::string* error);

// The choice that goes with name number `index` (from 0).
NameChoice choice_for_name(const CommandOptions& options, size_t index);
