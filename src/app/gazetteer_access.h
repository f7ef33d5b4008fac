// How the commands reach parish.dat: one path for every search and scan,
// which tells of a gazetteer that cannot be opened and of a read that failed
// on the way, and how a command says that the program must end.
#pragma once

#include "gazetteer/gazetteer_reader.h"

// How a command ended: back to the menus, or the program is to end with
// STATUS_FATAL, the reason already said.
enum class CommandEnd { done, fatal };

// Opens parish.dat in the current directory into `reader`. A file that
// cannot be opened is told on standard error and paused on, an exhausted
// heap told with "Cannot malloc."; both give fatal.
[[nodiscard]] CommandEnd open_parish_file(GazetteerReader* reader);

// Says on standard error that a read of the gazetteer failed during the
// search or scan that gave `read` (which then ended as if the file did).
void report_read_error(const ReadResult& read);

// Says "Cannot malloc." on standard error: the heap is exhausted.
void report_out_of_memory();

// The handler of an allocation that fails anywhere: says so and ends the
// program with STATUS_FATAL.
[[noreturn]] void exit_out_of_memory();
