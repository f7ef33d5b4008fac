/*
 * Prints parish tables row by row on the caller's stream: header, rows, closing rule. One Pager
 * lives for a whole table, so its row count and the effect of a typed key carry from row to row
 * and end with the table. The whole-list form without an order hands an empty one to the other
 * form, which holds the only loop.
 */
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
  // The pager comes first, so that a pause falls before the row; its answer waits until the row is
  // written, which is why "q" still prints one more row.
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
  print_parish_table(stream, list, {}, centre, layout, unit, pausing);
}

void print_parish_table(std::FILE* stream, const std::vector<Parish>& list,
                        const std::vector<uint32_t>& order,
                        const Parish* centre, TableLayout layout, Unit unit,
                        bool pausing) {
  // A non-empty order must have an index below list.size() for each row of the list: the loop
  // counts by the list and does not check.
  const bool ordered = !order.empty();
  // In a given order the parishes lie anywhere in the list: the one a few
  // rows ahead is prefetched, so that it has come from memory by the time
  // its row is written.
  constexpr size_t AHEAD = 4;
  Pager pager = start_pager(pausing, PagerKeys::stop_pausing_c_q);
  print_table_header(stream, layout);
  for (size_t row = 0; row < list.size(); ++row) {
    // With 10 rows, row 5 fetches order[9] ahead and rows 6 to 9 fetch nothing.
    if (ordered && row + AHEAD < order.size()) {
      const Parish* ahead = &list[order[row + AHEAD]];
      __builtin_prefetch(ahead);
      // The address of the parish's last byte, in case it lies in another cache line than the
      // first.
      __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 1);
    }
    const Parish& parish = ordered ? list[order[row]] : list[row];
    // A null centre is never dereferenced; its distances are 0.
    double distance = layout == TableLayout::distance && centre != nullptr
                          ? grid_distance(*centre, parish)
                          : 0;
    if (!print_table_row(stream, &pager, layout, parish,
                         static_cast<int>(row) + 1, distance, unit)) {
      // Leaves only the loop, so that a table ended early still gets its closing rule.
      break;
    }
  }
  print_table_footer(stream, layout);
}
