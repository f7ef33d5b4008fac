// The texts of the two 79-character boxed parish tables: numbered rows for
// the matches of a search, distance rows for the parishes around a centre.
// Formatting only; whoever shows a table decides where it goes.
#pragma once

#include <cstddef>

#include "base/number_format.h"
#include "gazetteer/parish.h"

enum class TableLayout { numbered, distance };

// The rule line and the column titles, each with its line feed.
const char* table_rule(TableLayout layout);
const char* table_title(TableLayout layout);

// What a table begins with: the rule, the titles and the rule again. It
// ends with the rule.
const char* table_header(TableLayout layout);

// Room for any row and its NUL: the fields, the bars between them, and a
// number or distance of any size.
constexpr size_t TABLE_ROW_SIZE = NUMBER_BUFFER_SIZE + 80;

// Writes one row with its line feed into `row` (TABLE_ROW_SIZE bytes):
// `number` shows in the numbered layout, `shown_distance` (already in the
// unit to show) in the distance layout. Returns the row's length.
size_t format_table_row(char* row, TableLayout layout, const Parish& parish,
                        int number, double shown_distance);
