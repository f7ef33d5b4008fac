// Opening the data files that the program reads by name (parish.dat,
// chapman.txt): only a regular file counts, so that a directory, a device or
// a named pipe of that name is reported as missing instead of read for ever.
#pragma once

// Opens `path` read-only. Returns the descriptor, or -1 when the file cannot
// be opened or is not a regular file. Never blocks on a named pipe.
int open_data_file(const char* path);
