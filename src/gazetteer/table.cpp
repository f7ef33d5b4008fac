/*
 * Writes parish lists as boxed tables to a stream. print_parish_table writes the header, then
 * calls print_table_row for each node of the list, then writes the footer. The row function does
 * the paging: it counts rows in rows_on_page, pauses when the page is full and hands back the key
 * typed, which the loop uses to stop pausing or to end the table early.
 */
#include "gazetteer/table.h"

#include "app/pause.h"
#include "app/settings.h"
#include "app/terminal.h"
#include "distance/grid_distance.h"

int rows_on_page = 0;

namespace {

// Indexed by TableLayout, here and in TITLE_LINES, so the entries must stay in the order of its
// values.
const char* const RULE_LINES[] = {
    "+----+-----------+--------+---------------------------------------------------+\n",
    "+-------+-----------+--------+------------------------------------------------+\n",
};
const char* const TITLE_LINES[] = {
    "| No | County    | Map    | Parish Name                                       |\n",
    "|  Dist | County    | Map    | Parish Name                                    |\n",
};

}  // namespace

void print_table_header(std::FILE* stream, TableLayout layout) {
  std::fputs(RULE_LINES[layout], stream);
  std::fputs(TITLE_LINES[layout], stream);
  std::fputs(RULE_LINES[layout], stream);
}

void print_table_footer(std::FILE* stream, TableLayout layout) {
  std::fputs(RULE_LINES[layout], stream);
}

int print_table_row(std::FILE* stream, TableLayout layout, const Parish& parish,
                    int number, double distance, bool first, bool pausing) {
  int rows = screen_rows();
  int key = 0;
  if (first) rows_on_page = 0;
  // A page holds rows - 4 rows: on a screen of 25 the counter passes 20 after row 21, so the pause
  // comes before row 22.
  if (rows_on_page > rows - 5) {
    if (pausing) key = press_return();
    rows_on_page = 0;
  }
  if (layout == NUMBERED) {
    std::fprintf(stream, "|%3d ", number);
    std::fprintf(stream, "| %s (%s) | %s | %s     |\n", parish.county,
                 parish.county2, parish.map_ref, parish.name);
  } else {
    std::fprintf(stream, "|%6.1f ", km_to_units(distance));
    std::fprintf(stream, "| %s (%s) | %s | %s  |\n", parish.county,
                 parish.county2, parish.map_ref, parish.name);
  }
  ++rows_on_page;
  return key;
}

void print_parish_table(std::FILE* stream, const Parish* list,
                        const Parish* centre, TableLayout layout) {
  bool pausing = settings.screen_scrolling != 0;
  print_table_header(stream, layout);
  int number = 1;
  for (const Parish* node = list; node != nullptr;
       node = node->next, ++number) {
    // Without a centre, a DISTANCE table shows 0 on every row.
    double distance = layout == DISTANCE && centre != nullptr
                          ? grid_distance(*centre, *node)
                          : 0;
    int key = print_table_row(stream, layout, *node, number, distance,
                              node == list, pausing);
    if (pausing && key == 'c') pausing = false;
    if (key == 'q') break;
  }
  print_table_footer(stream, layout);
}
