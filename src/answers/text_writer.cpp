#include "answers/text_writer.h"

#include <cstdio>

#include "answers/output_format.h"
#include "texts/heading_text.h"
#include "texts/shown_text.h"
#include "texts/table_text.h"

namespace {

// The table of the rows from `first` up to `end` in `layout`, as the
// program's tables show it.
void write_table(std::FILE* out, TableLayout layout, const Answer& answer,
                 size_t first, size_t end) {
  std::fputs(table_header(layout), out);
  char row[TABLE_ROW_SIZE];
  int number = 1;
  for (size_t i = first; i < end; ++i) {
    const AnswerRow& r = answer.rows[i];
    size_t length = format_table_row(row, layout, r.parish, number++,
                                     km_to_units(r.distance_km, answer.unit));
    std::fwrite(row, 1, length, out);
  }
  std::fputs(table_rule(layout), out);
}

}  // namespace

void write_answer_text(const Answer& answer, std::FILE* out) {
  switch (answer.kind) {
    case AnswerKind::find:
      if (answer.queries.empty()) {
        write_table(out, TableLayout::numbered, answer, 0, answer.rows.size());
        break;
      }
      // A table for each name of the list, under the name: the rows of a
      // list come name by name.
      for (size_t q = 0, first = 0; q < answer.queries.size(); ++q) {
        size_t end = first;
        while (end < answer.rows.size() && answer.rows[end].query == q) ++end;
        write_bytes(out, std::string(q == 0 ? "" : "\n") + "Matches of " +
                             shown_text(answer.queries[q]) + " :\n");
        write_table(out, TableLayout::numbered, answer, first, end);
        first = end;
      }
      break;
    case AnswerKind::near:
      write_bytes(
          out,
          answer.has_reference
              ? "Position " + reference_with_position(answer.reference) + "\n"
              : centre_line(answer.centre));
      write_bytes(out, given_radius_heading(answer.radius, answer.unit));
      write_table(out, TableLayout::distance, answer, 0, answer.rows.size());
      break;
    case AnswerKind::distance:
      if (!answer.rows.empty()) {
        write_bytes(out,
                    distance_line(answer.rows.back().distance_km, answer.unit));
      }
      break;
  }
}

std::string answer_text(const Answer& answer) {
  return written_answer(write_answer_text, answer);
}
