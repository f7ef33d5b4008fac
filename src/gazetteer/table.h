// Parish tables: the two 79-character boxed layouts (numbered rows for the
// matches of a search, distances for the parishes around a centre), written
// to any stream, and screen paging with one process-wide row counter.
#pragma once

#include <cstdio>

#include "gazetteer/parish.h"

enum TableLayout { NUMBERED = 0, DISTANCE = 1 };

// Rows printed since the last reset (the first row of a table, a page end);
// shared by every table on every stream for the whole run.
extern int rows_on_page;

void print_table_header(std::FILE* stream, TableLayout layout);
void print_table_footer(std::FILE* stream, TableLayout layout);

// Prints one row; `distance` is in km and shown only in DISTANCE, `number`
// only in NUMBERED. When the page is full and `pausing` is set it pauses
// first. Returns the key typed at that pause, or 0 when there was none.
int print_table_row(std::FILE* stream, TableLayout layout, const Parish& parish,
                    int number, double distance, bool first, bool pausing);

// Prints a whole list as one table, pausing per screenful while
// screen_scrolling is on: "c" stops pausing for this table, "q" ends it after
// the current row. `centre` gives the distances of a DISTANCE table; a
// NUMBERED table passes null.
void print_parish_table(std::FILE* stream, const Parish* list,
                        const Parish* centre, TableLayout layout);
