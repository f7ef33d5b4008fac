#include "answers/text_writer.h"

#include <cstdio>

#include "texts/heading_text.h"
#include "texts/table_text.h"

namespace {

// The table of the rows in `layout`, as the program's tables show it.
void append_table(std::string* out, TableLayout layout, const Answer& answer) {
  *out += table_header(layout);
  char row[TABLE_ROW_SIZE];
  int number = 1;
  for (const AnswerRow& r : answer.rows) {
    format_table_row(row, layout, r.parish, number++,
                     km_to_units(r.distance_km, answer.unit));
    *out += row;
  }
  *out += table_rule(layout);
}

}  // namespace

std::string answer_text(const Answer& answer) {
  std::string out;
  switch (answer.kind) {
    case AnswerKind::find:
      append_table(&out, TableLayout::numbered, answer);
      break;
    case AnswerKind::near:
      out += centre_line(answer.centre);
      out += report_radius_heading(answer.radius_km, answer.unit);
      append_table(&out, TableLayout::distance, answer);
      break;
    case AnswerKind::distance:
      if (!answer.rows.empty()) {
        out += distance_line(answer.rows.back().distance_km, answer.unit);
      }
      break;
  }
  return out;
}
