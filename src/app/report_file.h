// The report file: the banner, a two-line heading and the distance table of
// one list of surrounding parishes, written to a file the user names.
#pragma once

#include <cstdint>
#include <vector>

#include "gazetteer/parish.h"

constexpr int NEW_NAME_MAX = 51;

// Asks for a file name and writes the report, asking first whether to
// overwrite a file that exists. Never writes over parish.dat or chapman.txt,
// nor to a device or a named pipe, which are refused without being opened;
// a failed write is reported and never claimed as done. The messages show
// the name by the shown-bytes rule (texts/shown_text.h). The list is written
// in `order` (empty: its own; see print_parish_table).
void write_report_file(const std::vector<Parish>& list,
                       const std::vector<uint32_t>& order, const Parish& centre,
                       double radius);

// While a file named `name` exists, asks for a new name (ENTER keeps the name
// and overwrites). `name` holds LINE_BUFFER_SIZE bytes. Returns false when
// standard input ended, which abandons the report.
bool confirm_overwrite(char* name);
