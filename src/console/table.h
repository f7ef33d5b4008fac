// Parish tables on a stream: the two boxed layouts, their rows printed one
// by one under a pager, and whole lists printed as one table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "console/pager.h"
#include "distance/units.h"
#include "gazetteer/parish.h"
#include "texts/table_text.h"

void print_table_header(std::FILE* stream, TableLayout layout);
void print_table_footer(std::FILE* stream, TableLayout layout);

// Prints one row after `pager` has had its say; `distance_km` is shown in
// `unit` in the distance layout, `number` in the numbered one. Returns
// false when the user asked the table to end after this row.
bool print_table_row(std::FILE* stream, Pager* pager, TableLayout layout,
                     const Parish& parish, int number, double distance_km,
                     Unit unit);

// Prints a whole list as one table, pausing per screenful when `pausing`:
// "c" stops pausing for this table, "q" ends it after the current row.
// `centre` gives the distances of a distance table; a numbered table passes
// null and numbers its rows from 1.
void print_parish_table(std::FILE* stream, const std::vector<Parish>& list,
                        const Parish* centre, TableLayout layout, Unit unit,
                        bool pausing);

// The same table with its rows in `order` (order[row] is the index in `list`
// of the parish shown there, as distance_order gives it); an empty order
// shows `list` as it stands. A sorted list is shown this way instead of
// being copied into its order.
void print_parish_table(std::FILE* stream, const std::vector<Parish>& list,
                        const std::vector<uint32_t>& order,
                        const Parish* centre, TableLayout layout, Unit unit,
                        bool pausing);
