#include "answers/csv_writer.h"

#include <cstdio>
#include <string_view>

#include "texts/heading_text.h"
#include "texts/utf8_text.h"

namespace {

std::string formatted(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string csv_field(const std::string& text) {
  std::string field = utf8_text(text);
  // A spreadsheet runs a cell that begins with one of these as a formula.
  if (!field.empty() &&
      std::string_view("=+-@").find(field[0]) != std::string_view::npos) {
    field.insert(0, 1, '\'');
  }
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string answer_csv(const Answer& answer) {
  std::string out = std::string(ANSWER_CSV_HEADER) + "\r\n";
  for (const AnswerRow& row : answer.rows) {
    const Parish& p = row.parish;
    out += csv_field(trimmed(p.name)) + ',' + csv_field(p.county) + ',' +
           csv_field(p.county2) + ',' + csv_field(trimmed(p.map_ref)) + ',';
    if (p.grid_known) {
      out += std::to_string(p.grid_x) + ',' + std::to_string(p.grid_y);
    } else {
      out += ',';
    }
    out += ',';
    if (row.has_distance) {
      out += formatted("%.2f", km_to_units(row.distance_km, answer.unit)) +
             ',' + unit_label(answer.unit);
    } else {
      out += ',';
    }
    out += ',';
    if (row.position.known) {
      out += formatted("%.6f", row.position.lat) + ',' +
             formatted("%.6f", row.position.lon);
    } else {
      out += ',';
    }
    out += "\r\n";
  }
  return out;
}
