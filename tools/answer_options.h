// The command lines of find, near and distance: their options, read with
// getopt_long, and their operands, checked before any file is opened.
#pragma once

#include <string>
#include <vector>

#include "answers/answer_values.h"
#include "answers/output_format.h"
#include "distance/units.h"
#include "search/search_kind.h"

struct AnswerOptions {
  bool help = false;
  std::string file = "parish.dat";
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
};

// Reads the options and operands of `command` ("find", "near" or
// "distance") from argv[1...]: argv[0] is the command's own name. On a wrong
// command line returns false with the message in `error`, which names the
// option or operand at fault.
bool parse_answer_options(const char* command, int argc, char** argv,
                          AnswerOptions* options, std::string* error);

// The choice that goes with name number `index` (from 0).
NameChoice choice_for_name(const AnswerOptions& options, size_t index);
