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
  OPT_AT,
  OPT_NAMES,
  OPT_TITLE,
  OPT_SEARCH_KIND,  // one code for each kind, told apart by its index
};

struct CommandShape {
  const char* name;
  size_t operands;
  const char* operand_names;
  bool has_units;   // --km
  bool has_sorted;  // --sorted
  bool has_pick;    // --pick
  bool has_at;      // --at REF in place of NAME
  bool has_names;   // --names FILE in place of NAME
};

const CommandShape SHAPES[] = {
    {"find", 1, "NAME", false, false, false, false, true},
    {"near", 2, "NAME and RADIUS", true, true, true, true, false},
    {"distance", 2, "NAME1 and NAME2", true, false, true, false, false},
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
    case OPT_TITLE:
      options->title = value;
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
    case OPT_AT:
      options->at = value;
      return true;
    case OPT_NAMES:
      options->names_file = value;
      return true;
    case OPT_SEARCH_KIND: {
      const SearchKind* kind =
          search_kind_named(table[static_cast<size_t>(index)].name);
      if (options->kind_given && options->type != kind->type) {
        *error = std::string("--") + search_kind(options->type).option +
                 " and --" + kind->option + ": give one kind of search";
        return false;
      }
      options->kind_given = true;
      options->type = kind->type;
      return true;
    }
    default:
      return false;
  }
}

// "-5", "-0.5", "-.5": a negative number, not an option.
bool looks_negative(const char* arg) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  return arg[0] == '-' && (digit(arg[1]) || (arg[1] == '.' && digit(arg[2])));
}

// True when `arg` is a long option of `table` that takes its value from the
// next argument ("--pick", or an abbreviation of it, without "=").
bool takes_value(const std::vector<option>& table, const char* arg) {
  if (std::strncmp(arg, "--", 2) != 0 || std::strchr(arg, '=') != nullptr) {
    return false;
  }
  const char* name = arg + 2;
  size_t length = std::strlen(name);
  if (length == 0) return false;
  for (const option& entry : table) {
    if (entry.name != nullptr && entry.has_arg == required_argument &&
        std::strncmp(entry.name, name, length) == 0) {
      return true;
    }
  }
  return false;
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
      {"title", required_argument, nullptr, OPT_TITLE},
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
  if (shape->has_at) {
    table.push_back({"at", required_argument, nullptr, OPT_AT});
  }
  if (shape->has_names) {
    table.push_back({"names", required_argument, nullptr, OPT_NAMES});
  }
  table.push_back({nullptr, 0, nullptr, 0});

  // A negative number is an operand (a RADIUS of -5 is to be refused as a
  // distance, not as an unknown option -5); getopt would take it for
  // options, so it does not see it.
  std::vector<char*> args(argv, argv + argc);
  std::vector<std::pair<int, char*>> numbers;  // (place in argv, argument)
  for (int i = 1, kept = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (looks_negative(argv[i]) && !takes_value(table, argv[i - 1])) {
      numbers.emplace_back(i, argv[i]);
      args.erase(args.begin() + kept);
      continue;
    }
    ++kept;
  }
  args.push_back(nullptr);
  int arg_count = static_cast<int>(args.size()) - 1;

  optind = 0;  // a fresh scan, also when called more than once
  opterr = 0;  // the messages are ours, naming the command
  for (;;) {
    int index = -1;
    int code = getopt_long(arg_count, args.data(), ":h", table.data(), &index);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      std::string given = optind > 0 && optind <= arg_count
                              ? args[static_cast<size_t>(optind) - 1]
                              : "";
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
  // The operands in the order given: getopt keeps theirs in order and moves
  // them to the end; the negative numbers go back to their places.
  std::vector<std::pair<int, char*>> operands = numbers;
  for (int i = optind; i < arg_count; ++i) {
    char* operand = args[static_cast<size_t>(i)];
    int place = static_cast<int>(std::find(argv, argv + argc, operand) - argv);
    operands.emplace_back(place, operand);
  }
  std::sort(operands.begin(), operands.end());
  for (const auto& operand : operands) {
    options->operands.push_back(operand.second);
  }
  // --at stands for NAME, and so does --names.
  const bool at = !options->at.empty();
  const bool names = !options->names_file.empty();
  size_t wanted = shape->operands - (at || names ? 1 : 0);
  if (options->operands.size() != wanted) {
    std::string given = at      ? std::string(command) + " --at REF"
                        : names ? std::string(command) + " --names FILE"
                                : std::string(command);
    *error = given + (wanted == 0 ? " takes no NAME"
                      : at        ? " needs RADIUS"
                           : " needs " + std::string(shape->operand_names));
    if (options->operands.size() > wanted) {
      *error += std::string(wanted == 0 ? ", not " : ", not also ") +
                quoted(options->operands[wanted]);
    }
    return false;
  }
  if (at && (!options->counties.empty() || !options->picks.empty())) {
    *error = std::string(command) +
             ": --at names a position, with no parish to choose by --county "
             "or --pick";
    return false;
  }
  size_t name_count = std::strcmp(command, "distance") == 0 ? 2 : 1;
  if (options->counties.size() > name_count ||
      options->picks.size() > name_count) {
    *error = std::string(command) + ": --county and --pick go at most " +
             (name_count == 1 ? "once" : "twice, once per name");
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
