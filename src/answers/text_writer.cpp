#include "answers/text_writer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "answers/output_format.h"
#include "base/number_format.h"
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

// The distance table with a column of the border each parish's cell shares
// with the centre's, after the distance: the rows of the distance table,
// the border's cell put in after their first.
constexpr size_t DIST_CELL = 8;  // "|  Dist " and the rule above it

std::string with_border_cell(const char* line, const std::string& cell) {
  std::string text(line);
  return text.substr(0, DIST_CELL) + cell + text.substr(DIST_CELL);
}

void write_neighbour_table(std::FILE* out, const Answer& answer) {
  const TableLayout layout = TableLayout::distance;
  const std::string rule = with_border_cell(table_rule(layout), "+--------");
  write_bytes(out,
              rule + with_border_cell(table_title(layout), "| Border ") + rule);
  char row[TABLE_ROW_SIZE];
  for (size_t i = answer.shared_cell; i < answer.rows.size(); ++i) {
    const AnswerRow& r = answer.rows[i];
    format_table_row(row, layout, r.parish, 0,
                     km_to_units(r.distance_km, answer.unit));
    double border = i < answer.border_km.size() ? answer.border_km[i] : 0;
    std::string shown(fixed_number(km_to_units(border, answer.unit), 2).text());
    if (shown.size() < 7) shown.insert(0, 7 - shown.size(), ' ');
    write_bytes(out, with_border_cell(row, "|" + shown + " "));
  }
  write_bytes(out, rule);
}

// The lines before the table: the parish, the parishes that share its
// square and so its cell, and what the table lists.
void write_neighbour_heading(std::FILE* out, const Answer& answer) {
  std::string text = centre_line(answer.centre);
  if (answer.shared_cell > 1) {
    text += "Its kilometre square, and so its cell, is shared with:";
    for (size_t i = 1; i < answer.shared_cell && i < answer.rows.size(); ++i) {
      const Parish& p = answer.rows[i].parish;
      text += std::string(i == 1 ? " " : ", ") + shown_text(trimmed(p.name)) +
              " (" + shown_text(trimmed(p.county)) + ")";
    }
    text += "\n";
  }
  const size_t count =
      answer.rows.size() - std::min(answer.rows.size(), answer.shared_cell);
  text += "Parishes whose cells border its cell, nearest first (" +
          std::to_string(count) + "), borders in " + unit_label(answer.unit) +
          " :\n\n";
  write_bytes(out, text);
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
    case AnswerKind::neighbours:
      write_neighbour_heading(out, answer);
      write_neighbour_table(out, answer);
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
