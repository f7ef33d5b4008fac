#include "gazetteer_files/gazetteer_build.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/number_text.h"
#include "gazetteer/record.h"
#include "gazetteer_files/csv_reader.h"
#include "gazetteer_files/map_ref_agreement.h"
#include "search/matchers.h"
#include "texts/message_text.h"
#include "transliteration/ascii_spelling.h"

namespace {

constexpr int COLUMN_COUNT = sizeof CSV_COLUMNS / sizeof CSV_COLUMNS[0];
enum Column { NAME, COUNTY, COUNTY2, MAP_REF, GRID_X, GRID_Y };

struct Separator {
  char character;
  const char* plural;  // for messages: "commas"
};

// The separators a header is tried with, the usual first.
constexpr Separator SEPARATORS[] = {
    {',', "commas"}, {';', "semicolons"}, {'\t', "tabs"}};

constexpr int GRID_MIN = -999;
constexpr int GRID_MAX = 9999;

struct BuiltRecord {
  char bytes[RECORD_SIZE];
  long line;  // of the row it came from
  bool x_known;
  bool y_known;
  int32_t x;
  int32_t y;
};

// Records in byte order of their text fields (name first, so the name
// order holds), then by coordinates, an unknown one first, so that equal
// names come out the same way from every build.
bool record_before(const BuiltRecord& a, const BuiltRecord& b) {
  int by_text = std::memcmp(a.bytes, b.bytes, GRID_X_OFFSET);
  if (by_text != 0) return by_text < 0;
  if (a.x_known != b.x_known) return !a.x_known;
  if (a.x != b.x) return a.x < b.x;
  if (a.y_known != b.y_known) return !a.y_known;
  return a.y < b.y;
}

// A warning and the line it is about, so that all of them come out in
// line order.
using LineWarning = std::pair<long, std::string>;

// The checks of a row's values, each fault reported as "LABEL:LINE: what is
// wrong" for the line that `line` names.
struct RowChecker {
  const std::string& label;
  long line;
  std::vector<std::string>* messages;

  void report(const std::string& what) {
    messages->push_back(label + ":" + std::to_string(line) + ": " + what);
  }

  void warn(std::vector<LineWarning>* warnings, const std::string& what) {
    warnings->emplace_back(
        line, label + ":" + std::to_string(line) + ": warning: " + what);
  }

  // Reports the first control character of `value`, if there is one.
  bool check_controls(const std::string& value, const char* column) {
    long at = first_control_byte(value.data(), static_cast<long>(value.size()));
    if (at < 0) return true;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X",
                  static_cast<unsigned char>(value[static_cast<size_t>(at)]));
    report(std::string("control character ") + hex + " in " + column);
    return false;
  }

  // Control characters and bytes beyond ASCII, in a column that is not
  // spelled in ASCII for the record.
  bool check_bytes(const std::string& value, const char* column) {
    if (!check_controls(value, column)) return false;
    if (!is_ascii(value)) {
      report(std::string(column) + " \"" + printable(value) +
             "\" is not ASCII");
      return false;
    }
    return true;
  }

  // The name in ASCII and upper case, as the records hold it and the
  // searches compare it; a name written with letters outside ASCII is
  // transliterated and the row warned about.
  bool spell_name(AsciiSpeller* speller, std::string* name,
                  std::vector<LineWarning>* warnings) {
    if (!check_controls(*name, "name")) return false;
    std::string ascii;
    std::string error;
    Spelling spelling = spell_in_ascii(speller, *name, &ascii, &error);
    switch (spelling) {
      case Spelling::ascii:
        break;
      case Spelling::transliterated:
        upcase(ascii.data());
        warn(warnings, "name \"" + *name + "\" written as \"" + ascii + "\"");
        break;
      case Spelling::not_utf8:
        report("name \"" + printable(*name) +
               "\" is not UTF-8 (write the table in UTF-8)");
        return false;
      case Spelling::not_ascii:
        report("name \"" + *name +
               "\" has characters without an ASCII spelling (\"" + ascii +
               "\")");
        return false;
      case Spelling::unavailable:
        report("name \"" + *name +
               "\" has letters outside ASCII, which cannot be spelled in "
               "ASCII here: " +
               error);
        return false;
    }
    *name = ascii;
    upcase(name->data());  // the same upper-casing as a typed query
    return true;
  }

  void check_name(const std::string& name) {
    if (name.find_first_not_of(' ') == std::string::npos) {
      report("empty name");
    } else if (name.size() > static_cast<size_t>(NAME_WIDTH)) {
      report("name \"" + name + "\" is longer than 45 characters (" +
             std::to_string(name.size()) + ")");
    }
  }

  void check_code(const std::string& value, const char* column) {
    if (!check_bytes(value, column)) return;
    if (value.size() != static_cast<size_t>(COUNTY_WIDTH)) {
      report(std::string(column) + " \"" + value + "\" is not 3 characters");
    }
  }

  void check_map_ref(const std::string& value) {
    if (!check_bytes(value, "map_ref")) return;
    if (value.size() > static_cast<size_t>(MAP_REF_WIDTH)) {
      report("map_ref \"" + value + "\" is longer than 6 characters");
    }
  }

  // A map reference of the national grid that names a square which does
  // not hold the grid position: one of the two is wrong.
  void check_map_ref_square(const std::string& map_ref,
                            const BuiltRecord& record,
                            std::vector<LineWarning>* warnings) {
    std::string problem = map_ref_disagreement(
        map_ref, record.x_known && record.y_known, record.x, record.y);
    if (!problem.empty()) warn(warnings, problem);
  }

  // An empty field (or one of blanks) is an unknown coordinate.
  bool read_coordinate(const std::string& value, const char* column,
                       bool* known, int32_t* result) {
    size_t first = value.find_first_not_of(' ');
    *known = first != std::string::npos;
    *result = 0;
    if (!*known) return true;
    std::string digits =
        value.substr(first, value.find_last_not_of(' ') - first + 1);
    // The program's own reading of a number, which must take the whole
    // value here: no blanks, a sign only before the digits.
    int32_t v = 0;
    size_t used = 0;
    bool starts_well = digits[0] == '+' || digits[0] == '-' ||
                       (digits[0] >= '0' && digits[0] <= '9');
    bool whole = starts_well &&
                 parse_whole_number(digits.c_str(), digits.size(), &v, &used) &&
                 used == digits.size();
    if (!whole && starts_well && used == 0) {
      // Too many digits for 32 bits is a value too big, not a non-number.
      size_t i = digits[0] == '-' || digits[0] == '+' ? 1 : 0;
      whole = i < digits.size() &&
              digits.find_first_not_of("0123456789", i) == std::string::npos;
      if (whole) v = digits[0] == '-' ? GRID_MIN - 1 : GRID_MAX + 1;
    }
    if (!whole) {
      report(std::string(column) + " \"" + printable(value) +
             "\" is not a whole number");
      return false;
    }
    if (v < GRID_MIN || v > GRID_MAX) {
      report(std::string(column) + " \"" + value +
             "\" does not fit in 4 characters (-999 to 9999)");
      return false;
    }
    *result = static_cast<int32_t>(v);
    return true;
  }
};

// A header name as it is compared with the column names: without the
// blanks around it, in lower case.
std::string column_key(const std::string& field) {
  size_t first = field.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  std::string key =
      field.substr(first, field.find_last_not_of(' ') - first + 1);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return key;
}

// How many of the columns `header` names.
int columns_named(const CsvRecord& header) {
  int named = 0;
  for (const char* column : CSV_COLUMNS) {
    for (const std::string& field : header.fields) {
      if (column_key(field) == column) {
        ++named;
        break;
      }
    }
  }
  return named;
}

// Finds each column by name in the header, in any case; reports the
// missing and the doubled ones, with the separator the header was read
// with when it is not plain.
bool find_columns(const CsvRecord& header, const Separator& separator,
                  RowChecker* checker, int columns[COLUMN_COUNT]) {
  bool ok = true;
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    columns[c] = -1;
    for (size_t f = 0; f < header.fields.size(); ++f) {
      if (column_key(header.fields[f]) != CSV_COLUMNS[c]) continue;
      if (columns[c] >= 0) {
        checker->report(std::string("column \"") + CSV_COLUMNS[c] +
                        "\" appears twice in the header");
        ok = false;
        break;
      }
      columns[c] = static_cast<int>(f);
    }
    if (columns[c] < 0 && ok) {
      checker->report(std::string("missing column \"") + CSV_COLUMNS[c] +
                      "\" in the header (columns separated by " +
                      separator.plural + ")");
      ok = false;
    }
  }
  return ok;
}

// The text of the first line that holds something: the header.
std::string header_line(const std::string& csv) {
  size_t start = 0;
  while (start < csv.size() && (csv[start] == '\n' || csv[start] == '\r')) {
    ++start;
  }
  size_t end = csv.find('\n', start);
  return csv.substr(0, end == std::string::npos ? csv.size() : end + 1);
}

// The separator that makes the header name every column, else the one that
// makes it name the most (a comma when none names any); null when no
// separator makes it name a single column.
const Separator* separator_of(const std::string& csv) {
  std::string header = header_line(csv);
  const Separator* best = nullptr;
  int best_named = 0;
  for (const Separator& separator : SEPARATORS) {
    std::vector<CsvProblem> problems;
    std::vector<CsvRecord> rows =
        parse_csv(header, &problems, separator.character);
    if (rows.empty()) continue;
    int named = columns_named(rows[0]);
    if (named > best_named) {
      best = &separator;
      best_named = named;
    }
    if (named == COLUMN_COUNT) break;
  }
  return best;
}

// A places table split into rows, with where each column is.
struct PlacesTable {
  std::vector<CsvRecord> rows;       // the header first
  std::vector<CsvProblem> problems;  // quoting faults, in line order
  int columns[COLUMN_COUNT] = {};    // each column's field in a row
};

// True when the first line ends in CR alone: such a table would read as
// one long header line.
bool lines_end_in_cr_alone(const std::string& csv) {
  size_t first_end = csv.find_first_of("\r\n");
  return first_end != std::string::npos && csv[first_end] == '\r' &&
         first_end + 1 < csv.size() && csv[first_end + 1] != '\n';
}

// Splits `csv` into rows with the separator its header shows and finds the
// columns; false, with the fault reported, when there is no header that
// names every column once.
bool read_places_table(const std::string& csv, RowChecker* checker,
                       PlacesTable* table) {
  const Separator* separator = separator_of(csv);
  table->rows = parse_csv(csv, &table->problems,
                          separator != nullptr ? separator->character : ',');
  const std::vector<CsvRecord>& rows = table->rows;
  const std::vector<CsvProblem>& problems = table->problems;
  if (rows.empty() || (!problems.empty() && problems[0].line <= rows[0].line)) {
    if (problems.empty()) {
      checker->report("no header line");
    } else {
      checker->line = problems[0].line;
      checker->report(problems[0].what);
    }
    return false;
  }
  checker->line = rows[0].line;
  if (separator == nullptr) {
    checker->report(
        "the header names none of the columns name, county, county2, "
        "map_ref, grid_x and grid_y, with commas, semicolons or tabs "
        "between them");
    return false;
  }
  return find_columns(rows[0], *separator, checker, table->columns);
}

// Reports the quoting faults from `*next` on that lie on lines before
// `line`, and moves `*next` past them.
void report_quoting_faults(const std::vector<CsvProblem>& problems, long line,
                           size_t* next, RowChecker* checker) {
  for (; *next < problems.size() && problems[*next].line < line; ++*next) {
    checker->line = problems[*next].line;
    checker->report(problems[*next].what);
  }
}

// The row's value of every column; false, with the fault reported, when the
// row ends before one of them.
bool row_values(const CsvRecord& row, const PlacesTable& table,
                RowChecker* checker, std::string values[COLUMN_COUNT]) {
  size_t header_fields = table.rows[0].fields.size();
  if (row.fields.size() > header_fields) {
    checker->report("the row has " + std::to_string(row.fields.size()) +
                    " fields, the header " + std::to_string(header_fields));
  }
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    if (static_cast<size_t>(table.columns[c]) >= row.fields.size()) {
      checker->report(std::string("missing column \"") + CSV_COLUMNS[c] + "\"");
      return false;
    }
    values[c] = row.fields[static_cast<size_t>(table.columns[c])];
  }
  return true;
}

// Checks every value of a row, reporting each fault; the name comes back
// in ASCII and upper case, the coordinates in `record`.
void check_row_values(AsciiSpeller* speller, RowChecker* checker,
                      std::vector<LineWarning>* warnings,
                      std::string values[COLUMN_COUNT], BuiltRecord* record) {
  if (checker->spell_name(speller, &values[NAME], warnings)) {
    checker->check_name(values[NAME]);
  }
  checker->check_code(values[COUNTY], "county");
  checker->check_code(values[COUNTY2], "county2");
  checker->check_map_ref(values[MAP_REF]);
  bool x_read = checker->read_coordinate(values[GRID_X], "grid_x",
                                         &record->x_known, &record->x);
  bool y_read = checker->read_coordinate(values[GRID_Y], "grid_y",
                                         &record->y_known, &record->y);
  if (x_read && y_read && record->x_known != record->y_known) {
    checker->report(record->x_known
                        ? "grid_x is given and grid_y is empty (give both, "
                          "or neither for an unknown position)"
                        : "grid_y is given and grid_x is empty (give both, "
                          "or neither for an unknown position)");
  }
}

// The record's bytes, as the gazetteer file holds them, from checked values.
void encode_values(const std::string values[COLUMN_COUNT],
                   BuiltRecord* record) {
  Parish parish{};
  std::snprintf(parish.name, sizeof parish.name, "%s", values[NAME].c_str());
  std::snprintf(parish.county, sizeof parish.county, "%s",
                values[COUNTY].c_str());
  std::snprintf(parish.county2, sizeof parish.county2, "%s",
                values[COUNTY2].c_str());
  std::snprintf(parish.map_ref, sizeof parish.map_ref, "%s",
                values[MAP_REF].c_str());
  parish.grid_x = record->x;
  parish.grid_y = record->y;
  encode_record(parish, record->x_known, record->y_known, record->bytes);
}

// The records of the rows without faults, in table order. Every fault of a
// row, and every quoting fault, is reported in line order; a row with a
// fault gives no record.
std::vector<BuiltRecord> build_records(const PlacesTable& table,
                                       AsciiSpeller* speller,
                                       RowChecker* checker,
                                       std::vector<LineWarning>* warnings) {
  std::vector<BuiltRecord> records;
  size_t next_problem = 0;
  for (size_t r = 1; r < table.rows.size(); ++r) {
    const CsvRecord& row = table.rows[r];
    report_quoting_faults(table.problems, row.line, &next_problem, checker);
    checker->line = row.line;
    size_t before = checker->messages->size();
    std::string values[COLUMN_COUNT];
    if (!row_values(row, table, checker, values)) continue;
    BuiltRecord record;
    record.line = row.line;
    check_row_values(speller, checker, warnings, values, &record);
    if (checker->messages->size() != before) continue;
    checker->check_map_ref_square(values[MAP_REF], record, warnings);
    encode_values(values, &record);
    records.push_back(record);
  }
  report_quoting_faults(table.problems, LONG_MAX, &next_problem, checker);
  if (checker->messages->empty() && table.rows.size() == 1) {
    checker->line = table.rows[0].line;
    checker->report("no rows after the header line");
  }
  return records;
}

// Sorts the records into the file's order. Equal records end up side by
// side, the first row of the table first, and each one after the first
// draws a warning.
void sort_records(const std::string& label, std::vector<BuiltRecord>* records,
                  std::vector<LineWarning>* warnings) {
  std::stable_sort(records->begin(), records->end(), record_before);
  const std::vector<BuiltRecord>& sorted = *records;
  for (size_t i = 1, first = 0; i < sorted.size(); ++i) {
    if (std::memcmp(sorted[i].bytes, sorted[first].bytes, RECORD_SIZE) != 0) {
      first = i;
      continue;
    }
    warnings->emplace_back(sorted[i].line,
                           label + ":" + std::to_string(sorted[i].line) +
                               ": warning: the same record as line " +
                               std::to_string(sorted[first].line));
  }
}

// The warnings' texts in line order, those of one line in the order made.
std::vector<std::string> in_line_order(std::vector<LineWarning> warnings) {
  std::stable_sort(warnings.begin(), warnings.end(),
                   [](const LineWarning& a, const LineWarning& b) {
                     return a.first < b.first;
                   });
  std::vector<std::string> texts;
  for (LineWarning& warning : warnings) texts.push_back(warning.second);
  return texts;
}

}  // namespace

BuiltGazetteer build_gazetteer(const std::string& csv, const std::string& label,
                               AsciiSpeller* speller) {
  BuiltGazetteer built;
  AsciiSpeller own_speller;
  if (speller == nullptr) speller = &own_speller;
  RowChecker checker{label, 1, &built.messages};
  if (lines_end_in_cr_alone(csv)) {
    checker.report(
        "the lines end in CR alone; a table's lines end in LF or CR LF");
    return built;
  }
  PlacesTable table;
  if (!read_places_table(csv, &checker, &table)) return built;
  std::vector<LineWarning> warnings;
  std::vector<BuiltRecord> records =
      build_records(table, speller, &checker, &warnings);
  sort_records(label, &records, &warnings);
  built.warnings = in_line_order(std::move(warnings));
  if (!built.messages.empty()) return built;
  built.content.reserve(records.size() * RECORD_SIZE);
  for (const BuiltRecord& record : records) {
    built.content.append(record.bytes, RECORD_SIZE);
  }
  built.records = static_cast<long>(records.size());
  return built;
}
