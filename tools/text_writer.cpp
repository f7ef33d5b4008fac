/*
 * Lays out an Answer as plain text, building one string that the caller gets whole. The kind of
 * answer picks the form: a numbered table, a table led by distances, or a single sentence.
 * Distances and the radius are held in kilometres and converted to the answer's unit only as they
 * are printed. The text cells are printed without widths, so the columns line up only when the
 * Parish fields already have their full length.
 */
#include "text_writer.h"

#include <cstdio>

namespace {

// The table texts of the program. They stand here until the program's
// table module offers its row and rule texts without paging and settings;
// the tool is then to call that module instead.
const char* const NUMBERED_RULE =
    "+----+-----------+--------+---------------------------------------------------+\n";
const char* const NUMBERED_TITLE =
    "| No | County    | Map    | Parish Name                                       |\n";
const char* const DISTANCE_RULE =
    "+-------+-----------+--------+------------------------------------------------+\n";
const char* const DISTANCE_TITLE =
    "|  Dist | County    | Map    | Parish Name                                    |\n";

// Formats twice: the first snprintf only measures, the second writes. "|%3d " with 7 measures 5,
// the string gets 6 bytes to hold the closing NUL, and pop_back drops that NUL again.
void append(std::string* out, const char* format, auto... values) {
  int size = std::snprintf(nullptr, 0, format, values...);
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, values...);
  text.pop_back();
  *out += text;
}

void table_head(std::string* out, const char* rule, const char* title) {
  *out += rule;
  *out += title;
  *out += rule;
}

}  // namespace

std::string answer_text(const Answer& answer) {
  std::string out;
  switch (answer.kind) {
    case AnswerKind::find: {
      table_head(&out, NUMBERED_RULE, NUMBERED_TITLE);
      int number = 1;
      for (const AnswerRow& row : answer.rows) {
        const Parish& p = row.parish;
        // Three digits and a blank fill the column of four, which holds for numbers up to 999.
        append(&out, "|%3d ", number++);
        // Two codes of three letters, as in " KEN (ENG) ", fill the County column of 11. The five
        // blanks after the name, against two in the distance table, make up for a first column
        // that is three narrower.
        append(&out, "| %s (%s) | %s | %s     |\n", p.county, p.county2,
               p.map_ref, p.name);
      }
      out += NUMBERED_RULE;
      break;
    }
    case AnswerKind::near:
      append(&out, "Parish of %s\n", answer.centre.name);
      append(&out, "Parishes within %6.1f %s are :\n\n",
             answer_units(answer.radius_km, answer.unit),
             answer_unit_label(answer.unit));
      table_head(&out, DISTANCE_RULE, DISTANCE_TITLE);
      for (const AnswerRow& row : answer.rows) {
        const Parish& p = row.parish;
        append(&out, "|%6.1f ", answer_units(row.distance_km, answer.unit));
        append(&out, "| %s (%s) | %s | %s  |\n", p.county, p.county2, p.map_ref,
               p.name);
      }
      out += DISTANCE_RULE;
      break;
    case AnswerKind::distance:
      // With no rows the text stays empty; back() on an empty list would be undefined.
      if (!answer.rows.empty()) {
        append(&out, "Distance between two locations: %6.2f %s.\n",
               answer_units(answer.rows.back().distance_km, answer.unit),
               answer_unit_label(answer.unit));
      }
      break;
  }
  return out;
}
