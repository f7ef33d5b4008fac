// The exit statuses of velmoran and velmoran-gazetteer, by name, so that
// every command and every fatal path says which one it means.
#pragma once

// Both programs: done (the tool's queries: something found).
constexpr int STATUS_DONE = 0;
// The tool: nothing found.
constexpr int STATUS_NOT_FOUND = 1;
// The tool: bad data, a file that cannot be read or written, standard
// output lost, memory run out.
constexpr int STATUS_FAULT = 1;
// The tool: a wrong command line, or a name that matches several parishes.
constexpr int STATUS_USAGE = 2;
// The program: a fatal error (exit(-1)): the gazetteer cannot be opened,
// the heap is exhausted, standard output was lost.
constexpr int STATUS_FATAL = 255;
