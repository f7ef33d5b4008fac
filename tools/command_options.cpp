#include "command_options.h"

#include <getopt.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gazetteer/map_reference.h"
#include "texts/shown_text.h"

namespace {

enum OptionCode {
  OPT_HELP = 'h',
  OPT_VERSION = 999,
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
  OPT_PLACES_FORMAT,
  OPT_MILES,
  OPT_OUTPUT,
};

// What a command takes: its operands and the options of its own.
struct CommandSyntax {
  const char* name;
  size_t operands;
  const char* operand_names;
  bool answers;     // the options of the answers: --file, --format, ...
  size_t names;     // the parishes named, each chosen by --county or --pick
  bool has_km;      // --km
  bool has_sorted;  // --sorted
  bool has_pick;    // --pick
  bool has_at;      // --at REF in place of NAME
  bool has_names;   // --names FILE in place of NAME
};

const CommandSyntax COMMANDS[] = {
    {"build", 2, "PLACES.csv and OUT.dat", false, 0, false, false, false, false,
     false},
    {"check", 1, "one FILE.dat", false, 0, false, false, false, false, false},
    {"find", 1, "NAME", true, 1, false, false, false, false, true},
    {"near", 2, "NAME and RADIUS", true, 1, true, true, true, true, false},
    {"distance", 2, "NAME1 and NAME2", true, 2, true, false, true, false,
     false},
    {"neighbours", 1, "NAME", true, 1, true, false, true, true, false},
    {"places", 1, "TREE.ged", false, 0, true, false, false, false, false},
};

const CommandSyntax* syntax_of(const char* command) {
  for (const CommandSyntax& syntax : COMMANDS) {
    if (std::strcmp(syntax.name, command) == 0) return &syntax;
  }
  return nullptr;
}

// Applies one option; false with the message in `error` when it is wrong.
// `index` is the option's place in the table of long options.
bool apply_option(int code, int index, const char* value,
                  const std::vector<option>& table, CommandOptions* options,
                  std::string* error) {
  switch (code) {
    case OPT_HELP:
      options->help = true;
      return true;
    case OPT_VERSION:
      options->version = true;
      return true;
    case OPT_FILE:
      options->file = value;
      options->file_given = true;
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
    case OPT_MILES:
      options->unit = Unit::miles;
      return true;
    case OPT_PLACES_FORMAT: {
      const PlacesFormatInfo* format = places_format_named(value);
      if (format == nullptr) {
        *error = "--format " + quoted(value) + ": not one of " +
                 places_format_names();
        return false;
      }
      options->places_format = format->format;
      return true;
    }
    case OPT_OUTPUT:
      options->output = value;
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

// The long options of a command: those of every command, those of the
// answers, then its own.
std::vector<option> long_options(const CommandSyntax& syntax) {
  std::vector<option> table = {
      {"help", no_argument, nullptr, OPT_HELP},
      {"version", no_argument, nullptr, OPT_VERSION},
  };
  if (syntax.answers) {
    table.insert(table.end(),
                 {
                     {"file", required_argument, nullptr, OPT_FILE},
                     {"format", required_argument, nullptr, OPT_FORMAT},
                     {"grid", required_argument, nullptr, OPT_GRID},
                     {"county", required_argument, nullptr, OPT_COUNTY},
                     {"title", required_argument, nullptr, OPT_TITLE},
                 });
    for (const SearchKind& kind : SEARCH_KINDS) {
      table.push_back({kind.option, no_argument, nullptr, OPT_SEARCH_KIND});
    }
  }
  if (std::strcmp(syntax.name, "places") == 0) {
    table.insert(table.end(),
                 {
                     {"file", required_argument, nullptr, OPT_FILE},
                     {"format", required_argument, nullptr, OPT_PLACES_FORMAT},
                     {"title", required_argument, nullptr, OPT_TITLE},
                     {"miles", no_argument, nullptr, OPT_MILES},
                     {"output", required_argument, nullptr, OPT_OUTPUT},
                 });
  }
  if (syntax.has_km) table.push_back({"km", no_argument, nullptr, OPT_KM});
  if (syntax.has_sorted) {
    table.push_back({"sorted", no_argument, nullptr, OPT_SORTED});
  }
  if (syntax.has_pick) {
    table.push_back({"pick", required_argument, nullptr, OPT_PICK});
  }
  if (syntax.has_at) {
    table.push_back({"at", required_argument, nullptr, OPT_AT});
  }
  if (syntax.has_names) {
    table.push_back({"names", required_argument, nullptr, OPT_NAMES});
  }
  table.push_back({nullptr, 0, nullptr, 0});
  return table;
}

// The arguments as getopt sees them, and the negative numbers kept apart.
struct SplitArguments {
  std::vector<char*> args;  // argv without the negative numbers, then null
  int count = 0;            // of args, without the null
  // Where the operands start once getopt has moved them to the end.
  int first_operand = 0;
  std::vector<std::pair<int, char*>> negatives;  // (place in argv, argument)
};

// Takes the negative numbers out of what getopt sees: a negative number is
// an operand (a RADIUS of -5 is to be refused as a distance, not as an
// unknown option -5), which getopt would take for options.
SplitArguments split_negative_numbers(int argc, char** argv,
                                      const std::vector<option>& table) {
  SplitArguments split;
  split.args.assign(argv, argv + argc);
  for (int i = 1, kept = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (looks_negative(argv[i]) && !takes_value(table, argv[i - 1])) {
      split.negatives.emplace_back(i, argv[i]);
      split.args.erase(split.args.begin() + kept);
      continue;
    }
    ++kept;
  }
  split.args.push_back(nullptr);
  split.count = static_cast<int>(split.args.size()) - 1;
  return split;
}

// Applies every option with getopt_long; false with the message in `error`
// at the first that is unknown, lacks its value or is wrong.
bool read_options(const CommandSyntax& syntax, const std::vector<option>& table,
                  SplitArguments* split, CommandOptions* options,
                  std::string* error) {
  std::string command = syntax.name;
  optind = 0;  // a fresh scan, also when called more than once
  opterr = 0;  // the messages are ours, naming the command
  for (;;) {
    int index = -1;
    int code = getopt_long(split->count, split->args.data(), ":h", table.data(),
                           &index);
    if (code == -1) {
      split->first_operand = optind;
      return true;
    }
    if (code == '?' || code == ':') {
      std::string given = optind > 0 && optind <= split->count
                              ? split->args[static_cast<size_t>(optind) - 1]
                              : "";
      *error =
          command + ": " +
          (code == ':' ? "option " + quoted(given.c_str()) + " needs a value"
                       : "unknown option " + quoted(given.c_str()));
      return false;
    }
    if (!apply_option(code, index, optarg, table, options, error)) {
      *error = command + ": " + *error;
      return false;
    }
  }
}

// The operands in the order given: getopt keeps theirs in order and moves
// them to the end; the negative numbers go back to their places.
std::vector<std::string> operands_in_order(int argc, char** argv,
                                           const SplitArguments& split) {
  std::vector<std::pair<int, char*>> operands = split.negatives;
  for (int i = split.first_operand; i < split.count; ++i) {
    char* operand = split.args[static_cast<size_t>(i)];
    int place = static_cast<int>(std::find(argv, argv + argc, operand) - argv);
    operands.emplace_back(place, operand);
  }
  std::sort(operands.begin(), operands.end());
  std::vector<std::string> texts;
  for (const auto& operand : operands) texts.push_back(operand.second);
  return texts;
}

// `text` as a shell takes it back as one word: as it is when it holds
// nothing that a shell reads in its own way, else in single quotes, each
// single quote of its own written as '\''.
std::string shell_word(const std::string& text) {
  if (!text.empty() &&
      text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuv"
                             "wxyz0123456789.,+-_/:") == std::string::npos) {
    return text;
  }
  std::string word = "'";
  for (char c : shown_text(text)) {
    if (c == '\'') {
      word += "'\\''";
    } else {
      word += c;
    }
  }
  return word + "'";
}

// The words from `first` up to `end` joined by spaces.
std::string joined(const std::vector<std::string>& words, size_t first,
                   size_t end) {
  std::string text;
  for (size_t i = first; i < end; ++i) {
    if (i > first) text += ' ';
    text += words[i];
  }
  return text;
}

// A shell splits a name of several words given without quotes into as many
// operands: the line that shows the command as it was likely meant, or ""
// where the words tell nothing. Called with more operands than wanted.
std::string quoting_hint(const CommandSyntax& syntax,
                         const CommandOptions& options) {
  const std::vector<std::string>& words = options.operands;
  const std::string command = syntax.name;
  if (syntax.names == 0 || !options.names_file.empty()) return "";
  const size_t last = words.size() - 1;
  if (!options.at.empty()) {
    // `--at ST 75 64 3`: the figures of the reference came apart.
    GridSquare square;
    if (syntax.operands == 1) {
      // neighbours --at ST 75 64: no radius after the reference.
      std::string ref = options.at + " " + joined(words, 0, words.size());
      if (!read_map_reference(ref, &square) || square.figures < 4) return "";
      return "A map reference with spaces goes in quotes: " + command +
             " --at " + shell_word(ref);
    }
    if (!read_map_reference(options.at + " " + joined(words, 0, last),
                            &square) ||
        square.figures < 4) {
      return "";
    }
    return "A map reference with spaces goes in quotes: " + command + " --at " +
           shell_word(options.at + " " + joined(words, 0, last)) + " " +
           shell_word(words[last]);
  }
  if (syntax.names == 2) {
    // Where one name ends and the other begins cannot be told.
    return "Each name of several words goes in quotes: " + command +
           " 'ST NEOTS' 'GREAT PAXTON'";
  }
  if (syntax.operands == 1) {
    return "A name of several words goes in quotes: " + command + " " +
           shell_word(joined(words, 0, words.size()));
  }
  // near: the last word is the radius, when it reads as one.
  Radius radius;
  std::string not_a_radius;
  if (!read_radius(words[last], Unit::km, HUGE_VAL, &radius, &not_a_radius)) {
    return "";
  }
  return "A name of several words goes in quotes: " + command + " " +
         shell_word(joined(words, 0, last)) + " " + shell_word(words[last]);
}

// False with the message in `error` when the operands are too few or too
// many; --at stands for NAME, and so does --names.
bool check_operand_count(const CommandSyntax& syntax,
                         const CommandOptions& options, std::string* error) {
  std::string command = syntax.name;
  const bool at = !options.at.empty();
  const bool names = !options.names_file.empty();
  size_t wanted = syntax.operands - (at || names ? 1 : 0);
  if (options.operands.size() == wanted) return true;
  std::string given = at      ? command + " --at REF"
                      : names ? command + " --names FILE"
                              : command;
  *error = given + (wanted == 0 ? " takes no NAME"
                    : at        ? " needs RADIUS"
                         : " needs " + std::string(syntax.operand_names));
  if (options.operands.size() > wanted) {
    *error += std::string(wanted == 0 ? ", not " : ", not also ") +
              quoted(options.operands[wanted]);
    std::string hint = quoting_hint(syntax, options);
    if (!hint.empty()) *error += "\n" + hint;
  }
  return false;
}

// False with the message in `error` when --county and --pick choose more
// parishes than the command names, or any where --at names a position.
bool check_name_choices(const CommandSyntax& syntax,
                        const CommandOptions& options, std::string* error) {
  std::string command = syntax.name;
  if (!options.at.empty() &&
      (!options.counties.empty() || !options.picks.empty())) {
    *error = command +
             ": --at names a position, with no parish to choose by --county "
             "or --pick";
    return false;
  }
  if (options.counties.size() > syntax.names ||
      options.picks.size() > syntax.names) {
    *error = command + ": --county and --pick go at most " +
             (syntax.names == 1 ? "once" : "twice, once per name");
    return false;
  }
  return true;
}

}  // namespace

bool is_command(const char* command) { return syntax_of(command) != nullptr; }

bool parse_command_options(const char* command, int argc, char** argv,
                           CommandOptions* options, std::string* error) {
  const CommandSyntax* syntax = syntax_of(command);
  if (syntax == nullptr) {
    *error = "unknown command " + quoted(command);
    return false;
  }
  std::vector<option> table = long_options(*syntax);
  SplitArguments split = split_negative_numbers(argc, argv, table);
  if (!read_options(*syntax, table, &split, options, error)) return false;
  if (options->help || options->version) return true;
  options->operands = operands_in_order(argc, argv, split);
  return check_operand_count(*syntax, *options, error) &&
         check_name_choices(*syntax, *options, error);
}

NameChoice choice_for_name(const CommandOptions& options, size_t index) {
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
