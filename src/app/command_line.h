// The program's command line: none is needed; --help and --version answer
// and end, anything else is refused with the usage.
#pragma once

// Returns true when the program should run its menus. Otherwise the
// arguments have been answered (or refused) and `*status` is the exit
// status: 0 after --help or --version, 2 after anything else.
bool command_line_says_run(int argc, char** argv, int* status);
