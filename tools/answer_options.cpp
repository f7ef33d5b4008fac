#include "answer_options.h"

#include <getopt.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gazetteer/number_text.h"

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
  OPT_EXACT,
  OPT_START,
  OPT_SUBSTRING,
  OPT_SOUNDEX,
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

struct FormatName {
  const char* name;
  AnswerFormat format;
};

const FormatName FORMATS[] = {
    {"text", AnswerFormat::text}, {"csv", AnswerFormat::csv},
    {"json", AnswerFormat::json}, {"geojson", AnswerFormat::geojson},
    {"svg", AnswerFormat::svg},
};

std::string quoted(const char* text) { return std::string("'") + text + "'"; }

// The program's own reading of numbers, which must take the whole argument
// here: no blanks around it.
bool whole_argument(const char* text, size_t used) {
  return text[0] != '\0' && !is_blank(text[0]) && used == std::strlen(text);
}

bool parse_pick(const char* text, long* pick) {
  int32_t value = 0;
  size_t used = 0;
  if (!parse_whole_number(text, std::strlen(text), &value, &used) ||
      !whole_argument(text, used) || value < 1) {
    return false;
  }
  *pick = value;
  return true;
}

// Applies one option; false with the message in `error` when it is wrong.
bool apply_option(const CommandShape& shape, int code, const char* value,
                  AnswerOptions* options, std::string* error) {
  std::string command = shape.name;
  switch (code) {
    case OPT_HELP:
      options->help = true;
      return true;
    case OPT_FILE:
      options->file = value;
      return true;
    case OPT_FORMAT:
      for (const FormatName& f : FORMATS) {
        if (std::strcmp(f.name, value) == 0) {
          options->format = f.format;
          return true;
        }
      }
      *error = "--format " + quoted(value) +
               ": not one of text, csv, json, geojson, svg";
      return false;
    case OPT_GRID:
      options->grid = value;
      return true;
    case OPT_KM:
      options->unit = Unit::km;
      return true;
    case OPT_SORTED:
      options->sorted = true;
      return true;
    case OPT_COUNTY: {
      std::string county = value;
      upcase(county.data());
      options->counties.push_back(county);
      return true;
    }
    case OPT_PICK: {
      long pick = 0;
      if (!parse_pick(value, &pick)) {
        *error = "--pick " + quoted(value) + ": not a number from 1 up";
        return false;
      }
      options->picks.push_back(pick);
      return true;
    }
    case OPT_EXACT:
      options->type = SearchType::exact;
      return true;
    case OPT_START:
      options->type = SearchType::start;
      return true;
    case OPT_SUBSTRING:
      options->type = SearchType::substring;
      return true;
    case OPT_SOUNDEX:
      options->type = SearchType::soundex;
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
      {"exact", no_argument, nullptr, OPT_EXACT},
      {"start", no_argument, nullptr, OPT_START},
      {"substring", no_argument, nullptr, OPT_SUBSTRING},
      {"soundex", no_argument, nullptr, OPT_SOUNDEX},
  };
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
    int code = getopt_long(argc, argv, ":h", table.data(), nullptr);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      std::string given = optind > 0 && optind <= argc ? argv[optind - 1] : "";
      *error =
          std::string(command) + ": " +
          (code == ':' ? "option " + quoted(given.c_str()) + " needs a value"
                       : "unknown option " + quoted(given.c_str()));
      return false;
    }
    if (!apply_option(*shape, code, optarg, options, error)) {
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

bool name_query(const std::string& name, std::string* query,
                std::string* error) {
  if (name.empty()) {
    *error = "an empty NAME names no parish";
    return false;
  }
  if (name.size() > MAX_QUERY_LENGTH) {
    *error = "NAME " + quoted(name.substr(0, 40).c_str()) +
             "... is longer than 99 characters";
    return false;
  }
  *query = name;
  upcase(query->data());
  return true;
}

bool radius_km(const std::string& radius, Unit unit, double* km,
               std::string* error) {
  double value = 0;
  size_t used = 0;
  // As the program's distance prompt reads it; and, as there, a distance
  // whose kilometres are not finite is refused.
  if (!parse_decimal_number(radius.c_str(), &value, &used) ||
      !whole_argument(radius.c_str(), used) || !(value > 0) ||
      !std::isfinite(units_to_km(value, unit))) {
    *error =
        "RADIUS " + quoted(radius.c_str()) + ": not a distance greater than 0";
    return false;
  }
  *km = units_to_km(value, unit);
  return true;
}
