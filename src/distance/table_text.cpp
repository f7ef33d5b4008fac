/*
 * Builds the text of a parish table in two layouts, one led by a row number and one by a distance.
 * The same index picks the rule and the title, so the two match.
 */
#include "distance/table_text.h"

#include <cstdio>

namespace {

const char* const RULE_LINES[] = {
    "+----+-----------+--------+---------------------------------------------------+\n",
    "+-------+-----------+--------+------------------------------------------------+\n",
};
const char* const TITLE_LINES[] = {
    "| No | County    | Map    | Parish Name                                       |\n",
    "|  Dist | County    | Map    | Parish Name                                    |\n",
};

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

void format_table_row(char* row, TableLayout layout, const Parish& parish,
                      int number, double shown_distance) {
  int used;
  if (layout == TableLayout::numbered) {
    used = std::snprintf(row, TABLE_ROW_SIZE, "|%3d ", number);
  } else {
    used = std::snprintf(row, TABLE_ROW_SIZE, "|%6.1f ", shown_distance);
  }
  if (used < 0) used = 0;
  // snprintf returns the length it wanted, which may pass the buffer's end; the cap leaves the
  // second write one byte for its terminator.
  size_t at = static_cast<size_t>(used) < TABLE_ROW_SIZE
                  ? static_cast<size_t>(used)
                  : TABLE_ROW_SIZE - 1;
  if (layout == TableLayout::numbered) {
    std::snprintf(row + at, TABLE_ROW_SIZE - at, "| %s (%s) | %s | %s     |\n",
                  parish.county, parish.county2, parish.map_ref, parish.name);
  } else {
    // Three fewer closing blanks than above, as the distance cell is three characters wider.
    std::snprintf(row + at, TABLE_ROW_SIZE - at, "| %s (%s) | %s | %s  |\n",
                  parish.county, parish.county2, parish.map_ref, parish.name);
  }
}
