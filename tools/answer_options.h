// The command lines of find, near and distance: their options, read with
// getopt_long, and their operands, checked before any file is opened.
#pragma once

#include <string>
#include <vector>

#include "distance/units.h"
#include "search/matchers.h"

enum class AnswerFormat { text, csv, json, geojson, svg };

// The longest name a person can type at the program's prompts.
constexpr size_t MAX_QUERY_LENGTH = 99;

// How one name is narrowed to one parish: by county code, then by number.
struct NameChoice {
  std::string county;  // upper-cased; empty for any county
  long pick = 0;       // 1 for the first candidate ...; 0 for none
};

struct AnswerOptions {
  bool help = false;
  std::string file = "parish.dat";
  AnswerFormat format = AnswerFormat::text;
  std::string grid;  // empty for the default grid
  Unit unit = Unit::miles;
  bool sorted = false;
  SearchType type = SearchType::exact;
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

// The name as the search compares it: upper-cased. False with the message in
// `error` when it is empty or longer than MAX_QUERY_LENGTH.
bool name_query(const std::string& name, std::string* query,
                std::string* error);

// The radius operand in km. False with the message in `error` unless it is
// a number greater than 0.
bool radius_km(const std::string& radius, Unit unit, double* km,
               std::string* error);
