// How the commands open parish.dat: one path for every search and scan, which
// reports a gazetteer that cannot be opened and ends the program, and tells
// of a read that failed on the way.
#pragma once

#include "gazetteer/gazetteer_reader.h"

// Opens parish.dat in the current directory into `reader`. A file that
// cannot be opened is reported on standard error, paused on, and ends the
// program with status 255; an exhausted heap ends it with "Cannot malloc.".
void open_gazetteer_or_exit(GazetteerReader* reader);

// Says on standard error, once, that a read of the gazetteer failed during
// the search or scan just ended (which then ended as if the file did).
void report_read_error(const GazetteerReader& reader);

// Ends the program with "Cannot malloc.\n" on standard error and status 255.
[[noreturn]] void exit_out_of_memory();
