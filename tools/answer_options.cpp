#include "answer_options.h"

#include <getopt.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum OptionCode {
  OPT_HELP = 'h',
  OPT_FILE = 1000,
  OPT_FORMAT,
  OPT_GRID,
  OPT_KM,
  OPT_SORTED,
  OPT_COUNTY,
  OPT_PICK,
  OPT_SEARCH_KIND,  // one code for each kind, told apart by its index
};

struct CommandShape {
  const char* name;
  size_t operands;
  const char* operand_names;
  bool has_units;   // --km
  bool has_sorted;  // --sorted
  bool has_pick;    // --pick
};

const CommandShape SHAPES[] = {
    {"find", 1, "NAME", false, false, false},
    {"near", 2, "NAME and RADIUS", true, true, true},
    {"distance", 2, "NAME1 and NAME2", true, false, true},
};

const CommandShape* shape_of(const char* command) {
  for (const CommandShape& shape : SHAPES) {
    if (std::strcmp(shape.name, command) == 0) return &shape;
  }
  return nullptr;
}

// Applies one option; false with the message in `error` when it is wrong.
// `index` is the option's place in the table of long options.
bool apply_option(const CommandShape& shape, int code, int index,
                  const char* value, const std::vector<option>& table,
                  AnswerOptions* options, std::string* error) {
  std::string command = shape.name;
  switch (code) {
    case OPT_HELP:
      options->help = true;
      return true;
    case OPT_FILE:
      options->file = value;
      return true;
    case OPT_FORMAT: {
      const OutputFormat* format = output_format_named(value);
      if (format == nullptr) {
        *error = "--format " + quoted(value) + ": not one of " +
                 output_format_names();
        return false;
      }
      options->format = format->format;
      return true;
    }
    case OPT_GRID:
      options->grid = value;
      return true;
    case OPT_KM:
      options->unit = Unit::km;
      return true;
    case OPT_SORTED:
      options->sorted = true;
      return true;
    case OPT_COUNTY:
      options->counties.push_back(county_code(value));
      return true;
    case OPT_PICK: {
      long pick = 0;
      if (!pick_number(value, &pick)) {
        *error = "--pick " + quoted(value) + ": not a number from 1 up";
        return false;
      }
      options->picks.push_back(pick);
      return true;
    }
    case OPT_SEARCH_KIND:
      options->type =
          search_kind_named(table[static_cast<size_t>(index)].name)->type;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool parse_answer_options(const char* command, int argc, char** argv,
                          AnswerOptions* options, std::string* error) {
  const CommandShape* shape = shape_of(command);
  if (shape == nullptr) {
    *error = "unknown command " + quoted(command);
    return false;
  }
  std::vector<option> table = {
      {"help", no_argument, nullptr, OPT_HELP},
      {"file", required_argument, nullptr, OPT_FILE},
      {"format", required_argument, nullptr, OPT_FORMAT},
      {"grid", required_argument, nullptr, OPT_GRID},
      {"county", required_argument, nullptr, OPT_COUNTY},
  };
  for (const SearchKind& kind : SEARCH_KINDS) {
    table.push_back({kind.option, no_argument, nullptr, OPT_SEARCH_KIND});
  }
  if (shape->has_units) table.push_back({"km", no_argument, nullptr, OPT_KM});
  if (shape->has_sorted) {
    table.push_back({"sorted", no_argument, nullptr, OPT_SORTED});
  }
  if (shape->has_pick) {
    table.push_back({"pick", required_argument, nullptr, OPT_PICK});
  }
  table.push_back({nullptr, 0, nullptr, 0});

  optind = 0;  // a fresh scan, also when called more than once
  opterr = 0;  // the messages are ours, naming the command
  for (;;) {
    int index = -1;
    int code = getopt_long(argc, argv, ":h", table.data(), &index);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
      *error =
          std::string(command) + ": " +
          (code == ':' ? "option " + quoted(given.c_str()) + " needs a value"
                       : "unknown option " + quoted(given.c_str()));
      return false;
    }
    if (!apply_option(*shape, code, index, optarg, table, options, error)) {
      *error = std::string(command) + ": " + *error;
      return false;
    }
  }
  if (options->help) return true;
  for (int i = optind; i < argc; ++i) options->operands.push_back(argv[i]);
  if (options->operands.size() != shape->operands) {
    *error = std::string(command) + " needs " + shape->operand_names;
    if (options->operands.size() > shape->operands) {
      *error += ", not also " +
                quoted(argv[optind + static_cast<int>(shape->operands)]);
    }
    return false;
  }
  size_t names = std::strcmp(command, "distance") == 0 ? 2 : 1;
  if (options->counties.size() > names || options->picks.size() > names) {
    *error = std::string(command) + ": --county and --pick go at most " +
             (names == 1 ? "once" : "twice, once per name");
    return false;
  }
  return true;
}

NameChoice choice_for_name(const AnswerOptions& options, size_t index) {
  NameChoice choice;
  if (!options.counties.empty()) {
    choice.county =
        options.counties[std::min(index, options.counties.size() - 1)];
  }
  if (!options.picks.empty()) {
    choice.pick = options.picks[std::min(index, options.picks.size() - 1)];
  }
  return choice;
}
