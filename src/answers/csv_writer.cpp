#include "answers/csv_writer.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "answers/output_format.h"
#include "base/number_format.h"
#include "texts/heading_text.h"
#include "texts/utf8_text.h"

namespace {

// A number cell; empty for a value that is not finite, which no cell can
// hold as a number, as it is for a value that is not known.
void append_fixed(std::string* out, double value, int places) {
  if (std::isfinite(value)) out->append(fixed_number(value, places).text());
}

void append_whole(std::string* out, int32_t value) {
  out->append(whole_number(value).text());
}

// A spreadsheet runs a cell that begins with one of the first four as a
// formula, and some take a tab or a carriage return before them as nothing.
constexpr std::string_view FORMULA_START("=+-@\t\r", 6);

// The cell of `text` as csv_field makes it, straight into `out`; a plain
// ASCII text, as nearly every name is, without a copy.
void append_field(std::string* out, std::string_view text) {
  bool plain =
      text.empty() || FORMULA_START.find(text[0]) == std::string_view::npos;
  for (size_t i = 0; plain && i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    plain = c >= 0x20 && c < 0x7F && c != ',' && c != '"';
  }
  if (plain) {
    out->append(text);
    return;
  }
  std::string field = csv_text(text);
  if (!field.empty() && FORMULA_START.find(field[0]) != std::string::npos) {
    field.insert(0, 1, '\'');
  }
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    out->append(field);
    return;
  }
  *out += '"';
  for (char c : field) {
    if (c == '"') *out += '"';
    *out += c;
  }
  *out += '"';
}

// neighbours: whether row `i` shares the centre's cell, and the length of
// the border that its cell shares with the centre's.
void append_neighbour_cells(std::string* out, const Answer& answer, size_t i) {
  *out += i < answer.shared_cell ? ",yes," : ",no,";
  append_fixed(
      out,
      km_to_units(i < answer.border_km.size() ? answer.border_km[i] : 0,
                  answer.unit),
      2);
}

void append_row(std::string* out, const AnswerRow& row, Unit unit,
                bool lon_lat) {
  const Parish& p = row.parish;
  append_field(out, unpadded(p.name));
  *out += ',';
  append_field(out, p.county);
  *out += ',';
  append_field(out, p.county2);
  *out += ',';
  append_field(out, unpadded(p.map_ref));
  *out += ',';
  if (p.grid_known) {
    append_whole(out, p.grid_x);
    *out += ',';
    append_whole(out, p.grid_y);
  } else {
    *out += ',';
  }
  *out += ',';
  if (row.has_distance) {
    append_fixed(out, km_to_units(row.distance_km, unit), 2);
    *out += ',';
    *out += unit_label(unit);
  } else {
    *out += ',';
  }
  if (lon_lat) {
    *out += ',';
    if (row.position.known) {
      append_fixed(out, row.position.lat, 6);
      *out += ',';
      append_fixed(out, row.position.lon, 6);
    } else {
      *out += ',';
    }
  }
}

}  // namespace

std::string csv_field(const std::string& text) {
  std::string cell;
  append_field(&cell, text);
  return cell;
}

void write_answer_csv(const Answer& answer, std::FILE* out) {
  // With a list of names, each row begins with the name it matched.
  const bool list = !answer.queries.empty();
  const bool lon_lat = answer.lon_lat_missing.empty();
  std::string header = ANSWER_CSV_HEADER;
  if (!lon_lat) {
    header.resize(header.size() - std::strlen(ANSWER_CSV_LON_LAT_COLUMNS));
  }
  const bool neighbours = answer.kind == AnswerKind::neighbours;
  std::string row = std::string(list ? "query," : "") + header +
                    (neighbours ? ANSWER_CSV_NEIGHBOUR_COLUMNS : "") + "\r\n";
  write_bytes(out, row);
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    row.clear();
    if (list) {
      append_field(&row, answer.queries[answer.rows[i].query]);
      row += ',';
    }
    append_row(&row, answer.rows[i], answer.unit, lon_lat);
    if (neighbours) append_neighbour_cells(&row, answer, i);
    row += "\r\n";
    write_bytes(out, row);
  }
}

std::string answer_csv(const Answer& answer) {
  return written_answer(write_answer_csv, answer);
}
