#include "texts/table_text.h"

#include <cstring>
#include <string>

#include "base/number_text.h"
#include "texts/shown_text.h"

namespace {

const char* const RULE_LINES[] = {
    "+----+-----------+--------+---------------------------------------------------+\n",
    "+-------+-----------+--------+------------------------------------------------+\n",
};
const char* const TITLE_LINES[] = {
    "| No | County    | Map    | Parish Name                                       |\n",
    "|  Dist | County    | Map    | Parish Name                                    |\n",
};

// Rule, title, rule of each layout, put together once.
const std::string HEADERS[] = {
    std::string(RULE_LINES[0]) + TITLE_LINES[0] + RULE_LINES[0],
    std::string(RULE_LINES[1]) + TITLE_LINES[1] + RULE_LINES[1],
};

char* append(char* out, const char* text) {
  size_t length = std::strlen(text);
  std::memcpy(out, text, length);
  return out + length;
}

// A field of a record, which may come from any file, as a terminal may show
// it, at its full width.
template <size_t Width>
char* append_field(char* out, const char (&field)[Width]) {
  return copy_shown_field(out, field, Width - 1);
}

size_t index_of(TableLayout layout) {
  return layout == TableLayout::numbered ? 0 : 1;
}

}  // namespace

const char* table_rule(TableLayout layout) {
  return RULE_LINES[index_of(layout)];
}

const char* table_title(TableLayout layout) {
  return TITLE_LINES[index_of(layout)];
}

const char* table_header(TableLayout layout) {
  return HEADERS[index_of(layout)].c_str();
}

size_t format_table_row(char* row, TableLayout layout, const Parish& parish,
                        int number, double shown_distance) {
  // The row that "|%3d " or "|%6.1f " and then "| %s (%s) | %s | %s     |\n"
  // or "| %s (%s) | %s | %s  |\n" write, put together piece by piece: a long
  // table is mostly the cost of its rows.
  char* out = row;
  *out++ = '|';
  if (layout == TableLayout::numbered) {
    out = write_whole_number(out, number, 3);
  } else {
    out = write_tenths(out, shown_distance, 6);
  }
  out = append(out, " | ");
  out = append_field(out, parish.county);
  out = append(out, " (");
  out = append_field(out, parish.county2);
  out = append(out, ") | ");
  out = append_field(out, parish.map_ref);
  out = append(out, " | ");
  out = append_field(out, parish.name);
  out = append(out, layout == TableLayout::numbered ? "     |\n" : "  |\n");
  *out = '\0';
  return static_cast<size_t>(out - row);
}
