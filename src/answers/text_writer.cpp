#include "answers/text_writer.h"

#include <cstdio>

#include "texts/shown_text.h"
#include "texts/table_text.h"

namespace {

void append(std::string* out, const char* format, auto... values) {
  int size = std::snprintf(nullptr, 0, format, values...);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, values...);
  text.pop_back();
  *out += text;
}

// The table of the rows in `layout`, as the program's tables show it.
void append_table(std::string* out, TableLayout layout, const Answer& answer) {
  *out += table_rule(layout);
  *out += table_title(layout);
  *out += table_rule(layout);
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
      append(&out, "Parish of %s\n", shown_text(answer.centre.name).c_str());
      append(&out, "Parishes within %6.1f %s are :\n\n",
             km_to_units(answer.radius_km, answer.unit),
             unit_label(answer.unit));
      append_table(&out, TableLayout::distance, answer);
      break;
    case AnswerKind::distance:
      if (!answer.rows.empty()) {
        append(&out, "Distance between two locations: %6.2f %s.\n",
               km_to_units(answer.rows.back().distance_km, answer.unit),
               unit_label(answer.unit));
      }
      break;
  }
  return out;
}
