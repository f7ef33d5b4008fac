// The command line of velmoran-gazetteer: picks the command (build, check,
// find, near, distance, places) and its arguments and prints the help text.
#pragma once

// Runs the tool with main's arguments; returns its exit status: 0 done,
// 1 a problem in the data or a file, standard output that cannot be written
// or memory run out, 2 a wrong command line (find, near and distance: see
// answer_commands.h).
int run_gazetteer_tool(int argc, char** argv);
