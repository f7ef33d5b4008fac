#include "gazetteer_files/gazetteer_build.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/number_text.h"
#include "gazetteer/record.h"
#include "gazetteer_files/csv_reader.h"
#include "gazetteer_files/map_ref_agreement.h"
#include "search/matchers.h"
#include "texts/message_text.h"
#include "texts/utf8_text.h"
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

// A coordinate that fits in 16 bits (-999 to 9999), or UNKNOWN, which sorts
// before every known one.
constexpr int16_t UNKNOWN = INT16_MIN;

// What the sort needs of a record besides its bytes: the line of the row
// it came from and its coordinates. Kept beside the records rather than
// with them, so that the records are the file's bytes as they will be
// written, and the build holds them once.
struct RecordPlace {
  long line;
  int16_t x;
  int16_t y;
};

// The coordinates of a row as read: each known or not.
struct RowPosition {
  bool x_known = false;
  bool y_known = false;
  int32_t x = 0;
  int32_t y = 0;
};

// The first character of the UTF-8 `text` that is not ASCII, quoted, with
// its code point: "\"☃\" (U+2603)". A name may hold many letters; the one
// that cannot be spelled is what the table's writer has to find.
std::string first_beyond_ascii(const std::string& text) {
  size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80) ++at;
  if (at == text.size()) return "\"\"";
  // A byte that starts no UTF-8 sequence is quoted alone, by its value.
  uint32_t code = static_cast<unsigned char>(text[at]);
  size_t length = sequence_at(text, at, &code);
  if (length == 0) length = 1;
  char number[16];
  std::snprintf(number, sizeof number, " (U+%04X)",
                static_cast<unsigned>(code));
  return "\"" + text.substr(at, length) + "\"" + number;
}

// The checks of a row's values, each fault reported as "LABEL:LINE: what is
// wrong" for the line that `line` names, and each warning as "LABEL:LINE:
// warning: ...".
struct RowChecker {
  const std::string& label;
  long line;
  BuiltGazetteer* built;

  void report(const std::string& what) {
    built->messages.push_back(
        {line, false, label + ":" + std::to_string(line) + ": " + what});
    ++built->problems;
  }

  void warn(const std::string& what) {
    built->messages.push_back(
        {line, true,
         label + ":" + std::to_string(line) + ": warning: " + what});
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
  bool spell_name(AsciiSpeller* speller, std::string* name) {
    if (!check_controls(*name, "name")) return false;
    std::string ascii;
    std::string error;
    Spelling spelling = spell_in_ascii(speller, *name, &ascii, &error);
    switch (spelling) {
      case Spelling::ascii:
        break;
      case Spelling::transliterated:
        upcase(ascii.data());
        warn("name \"" + *name + "\" written as \"" + ascii + "\"");
        break;
      case Spelling::not_utf8:
        report("name \"" + printable(*name) +
               "\" is not UTF-8 (write the table in UTF-8)");
        return false;
      case Spelling::not_ascii:
        report("name \"" + *name +
               "\" has a character without an ASCII spelling: " +
               first_beyond_ascii(ascii));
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
                            const RowPosition& position) {
    std::string problem = map_ref_disagreement(
        map_ref, position.x_known && position.y_known, position.x, position.y);
    if (!problem.empty()) warn(problem);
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

// A places table being read: its reader, its header, where each column is,
// and the record that each step reads into.
struct PlacesTable {
  explicit PlacesTable(const std::string& csv) : reader{csv} {}
  CsvReader reader;
  size_t header_fields = 0;
  int columns[COLUMN_COUNT] = {};  // each column's field in a row
  CsvRecord row{0, {}};
  CsvProblem problem{0, ""};
};

// True when the first line ends in CR alone: such a table would read as
// one long header line.
bool lines_end_in_cr_alone(const std::string& csv) {
  size_t first_end = csv.find_first_of("\r\n");
  return first_end != std::string::npos && csv[first_end] == '\r' &&
         first_end + 1 < csv.size() && csv[first_end + 1] != '\n';
}

// Reads the header with the separator it shows and finds the columns;
// false, with the fault reported, when there is no header that names every
// column once.
bool read_header(const std::string& csv, RowChecker* checker,
                 PlacesTable* table) {
  const Separator* separator = separator_of(csv);
  table->reader.separator = separator != nullptr ? separator->character : ',';
  switch (next_csv_step(&table->reader, &table->row, &table->problem)) {
    case CsvStep::end:
      checker->report("no header line");
      return false;
    case CsvStep::problem:
      checker->line = table->problem.line;
      checker->report(table->problem.what);
      return false;
    case CsvStep::record:
      break;
  }
  checker->line = table->row.line;
  if (separator == nullptr) {
    checker->report(
        "the header names none of the columns name, county, county2, "
        "map_ref, grid_x and grid_y, with commas, semicolons or tabs "
        "between them");
    return false;
  }
  table->header_fields = table->row.fields.size();
  return find_columns(table->row, *separator, checker, table->columns);
}

// The row's value of every column, taken out of the row; false, with the
// fault reported, when the row ends before one of them.
bool row_values(PlacesTable* table, RowChecker* checker,
                std::string values[COLUMN_COUNT]) {
  std::vector<std::string>& fields = table->row.fields;
  if (fields.size() > table->header_fields) {
    checker->report("the row has " + std::to_string(fields.size()) +
                    " fields, the header " +
                    std::to_string(table->header_fields));
  }
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    if (static_cast<size_t>(table->columns[c]) >= fields.size()) {
      checker->report(std::string("missing column \"") + CSV_COLUMNS[c] + "\"");
      return false;
    }
  }
  // Swapped rather than copied: the strings' room goes back to the reader
  // for the next row.
  for (int c = 0; c < COLUMN_COUNT; ++c) {
    values[c].swap(fields[static_cast<size_t>(table->columns[c])]);
  }
  return true;
}

// Checks every value of a row, reporting each fault; the name comes back
// in ASCII and upper case, the coordinates in `position`.
void check_row_values(AsciiSpeller* speller, RowChecker* checker,
                      std::string values[COLUMN_COUNT], RowPosition* position) {
  if (checker->spell_name(speller, &values[NAME])) {
    checker->check_name(values[NAME]);
  }
  checker->check_code(values[COUNTY], "county");
  checker->check_code(values[COUNTY2], "county2");
  checker->check_map_ref(values[MAP_REF]);
  bool x_read = checker->read_coordinate(values[GRID_X], "grid_x",
                                         &position->x_known, &position->x);
  bool y_read = checker->read_coordinate(values[GRID_Y], "grid_y",
                                         &position->y_known, &position->y);
  if (x_read && y_read && position->x_known != position->y_known) {
    checker->report(position->x_known
                        ? "grid_x is given and grid_y is empty (give both, "
                          "or neither for an unknown position)"
                        : "grid_y is given and grid_x is empty (give both, "
                          "or neither for an unknown position)");
  }
}

// The record's bytes, as the gazetteer file holds them, from checked values,
// added to `content`.
void append_record(const std::string values[COLUMN_COUNT],
                   const RowPosition& position, std::string* content) {
  Parish parish{};
  std::snprintf(parish.name, sizeof parish.name, "%s", values[NAME].c_str());
  std::snprintf(parish.county, sizeof parish.county, "%s",
                values[COUNTY].c_str());
  std::snprintf(parish.county2, sizeof parish.county2, "%s",
                values[COUNTY2].c_str());
  std::snprintf(parish.map_ref, sizeof parish.map_ref, "%s",
                values[MAP_REF].c_str());
  parish.grid_x = position.x;
  parish.grid_y = position.y;
  char record[RECORD_SIZE];
  encode_record(parish, position.x_known, position.y_known, record);
  content->append(record, RECORD_SIZE);
}

// How often the caller hears how far the reading has gone.
constexpr long PROGRESS_ROWS = 4096;

// The records of the rows without faults, in table order, into
// `built->content`, and what the sort needs of each into `places`. Every
// fault of a row, and every quoting fault, is reported as it is met, so in
// line order; a row with a fault gives no record.
void build_records(const std::string& csv, AsciiSpeller* speller,
                   RowChecker* checker, PlacesTable* table,
                   std::vector<RecordPlace>* places,
                   const BuildProgress& progress) {
  BuiltGazetteer* built = checker->built;
  // Room for a record on every line: a row takes one line or more, and the
  // pages that no record fills are never touched.
  built->content.reserve(
      static_cast<size_t>(std::count(csv.begin(), csv.end(), '\n') + 1) *
      RECORD_SIZE);
  long rows = 0;
  const long header_at = checker->line;
  std::string values[COLUMN_COUNT];
  for (;;) {
    CsvStep step = next_csv_step(&table->reader, &table->row, &table->problem);
    if (step == CsvStep::end) break;
    if (step == CsvStep::problem) {
      checker->line = table->problem.line;
      checker->report(table->problem.what);
      continue;
    }
    if (++rows % PROGRESS_ROWS == 0 && progress) {
      progress(rows, table->reader.at);
    }
    checker->line = table->row.line;
    const long before = built->problems;
    if (!row_values(table, checker, values)) continue;
    RowPosition position;
    check_row_values(speller, checker, values, &position);
    if (built->problems != before) continue;
    checker->check_map_ref_square(values[MAP_REF], position);
    append_record(values, position, &built->content);
    places->push_back(
        {table->row.line,
         position.x_known ? static_cast<int16_t>(position.x) : UNKNOWN,
         position.y_known ? static_cast<int16_t>(position.y) : UNKNOWN});
  }
  if (progress) progress(rows, csv.size());
  if (built->problems == 0 && rows == 0) {
    checker->line = header_at;
    checker->report("no rows after the header line");
  }
}

// The order of the records in the file: by the bytes of their text fields
// (name first, so the name order holds), then by coordinates, an unknown
// one first, then in table order, so that equal names come out the same
// way from every build. Equal records end up side by side, the first row of
// the table first, and each one after the first draws a warning.
std::vector<size_t> sorted_order(const std::string& label,
                                 const std::string& content,
                                 const std::vector<RecordPlace>& places,
                                 BuiltGazetteer* built) {
  std::vector<size_t> order(places.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const char* bytes = content.data();
  auto record = [bytes](size_t i) { return bytes + i * RECORD_SIZE; };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    int by_text = std::memcmp(record(a), record(b), GRID_X_OFFSET);
    if (by_text != 0) return by_text < 0;
    if (places[a].x != places[b].x) return places[a].x < places[b].x;
    if (places[a].y != places[b].y) return places[a].y < places[b].y;
    return a < b;
  });
  for (size_t i = 1, first = 0; i < order.size(); ++i) {
    if (std::memcmp(record(order[i]), record(order[first]), RECORD_SIZE) != 0) {
      first = i;
      continue;
    }
    const long line = places[order[i]].line;
    built->messages.push_back({line, true,
                               label + ":" + std::to_string(line) +
                                   ": warning: the same record as line " +
                                   std::to_string(places[order[first]].line)});
  }
  return order;
}

// Moves the records of `content` into `order` (position i gets the record
// that was at order[i]) in place, one cycle of the permutation at a time,
// so that the records are never held twice. `order` is used up.
void put_in_order(std::vector<size_t>* order, std::string* content) {
  char* bytes = content->data();
  char held[RECORD_SIZE];
  for (size_t start = 0; start < order->size(); ++start) {
    if ((*order)[start] == start) continue;
    std::memcpy(held, bytes + start * RECORD_SIZE, RECORD_SIZE);
    size_t to = start;
    for (;;) {
      const size_t from = (*order)[to];
      (*order)[to] = to;
      if (from == start) {
        std::memcpy(bytes + to * RECORD_SIZE, held, RECORD_SIZE);
        break;
      }
      std::memcpy(bytes + to * RECORD_SIZE, bytes + from * RECORD_SIZE,
                  RECORD_SIZE);
      to = from;
    }
  }
}

}  // namespace

std::vector<std::string> problem_texts(const BuiltGazetteer& built) {
  std::vector<std::string> texts;
  for (const BuildMessage& message : built.messages) {
    if (!message.warning) texts.push_back(message.text);
  }
  return texts;
}

std::vector<std::string> warning_texts(const BuiltGazetteer& built) {
  std::vector<std::string> texts;
  for (const BuildMessage& message : built.messages) {
    if (message.warning) texts.push_back(message.text);
  }
  return texts;
}

BuiltGazetteer build_gazetteer(const std::string& csv, const std::string& label,
                               AsciiSpeller* speller,
                               const BuildProgress& progress) {
  BuiltGazetteer built;
  AsciiSpeller own_speller;
  if (speller == nullptr) speller = &own_speller;
  RowChecker checker{label, 1, &built};
  if (lines_end_in_cr_alone(csv)) {
    checker.report(
        "the lines end in CR alone; a table's lines end in LF or CR LF");
    return built;
  }
  PlacesTable table(csv);
  if (!read_header(csv, &checker, &table)) return built;
  std::vector<RecordPlace> places;
  build_records(csv, speller, &checker, &table, &places, progress);
  std::vector<size_t> order =
      sorted_order(label, built.content, places, &built);
  // The sort's warnings belong among the others, by their lines; those of
  // one line keep the order they were made in.
  std::stable_sort(built.messages.begin(), built.messages.end(),
                   [](const BuildMessage& a, const BuildMessage& b) {
                     return a.line < b.line;
                   });
  if (built.problems != 0) {
    built.content.clear();
    built.content.shrink_to_fit();
    return built;
  }
  places.clear();
  places.shrink_to_fit();
  put_in_order(&order, &built.content);
  built.records = static_cast<long>(order.size());
  return built;
}
