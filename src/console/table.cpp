#include "console/table.h"

#include "gazetteer/grid_distance.h"

void print_table_header(std::FILE* stream, TableLayout layout) {
  std::fputs(table_header(layout), stream);
}

void print_table_footer(std::FILE* stream, TableLayout layout) {
  std::fputs(table_rule(layout), stream);
}

bool print_table_row(std::FILE* stream, Pager* pager, TableLayout layout,
                     const Parish& parish, int number, double distance_km,
                     Unit unit) {
  bool go_on = pager_next_row(pager);
  char row[TABLE_ROW_SIZE];
  size_t length = format_table_row(row, layout, parish, number,
                                   km_to_units(distance_km, unit));
  std::fwrite(row, 1, length, stream);
  return go_on;
}

void print_parish_table(std::FILE* stream, const std::vector<Parish>& list,
                        const Parish* centre, TableLayout layout, Unit unit,
                        bool pausing) {
  Pager pager = start_pager(pausing, PagerKeys::stop_pausing_c_q);
  print_table_header(stream, layout);
  int number = 1;
  for (const Parish& parish : list) {
    double distance = layout == TableLayout::distance && centre != nullptr
                          ? grid_distance(*centre, parish)
                          : 0;
    if (!print_table_row(stream, &pager, layout, parish, number++, distance,
                         unit)) {
      break;
    }
  }
  print_table_footer(stream, layout);
}
