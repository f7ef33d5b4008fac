// The commands find, near and distance of velmoran-gazetteer: the parishes
// that a name matches, the parishes within a distance of one, and the
// distance between two, answered in one of the output formats.
#pragma once

// True for "find", "near" and "distance".
bool is_answer_command(const char* command);

// Runs the command argv[0] with its options and operands; returns the exit
// status: 0 something found, 1 nothing found or a file, a grid position or
// standard output at fault, 2 a wrong command line or a name that matches
// several parishes.
int answer_command(int argc, char** argv);

// The paragraph that the help texts end with in a build without PROJ
// (what csv, json, geojson and --at then do); empty in a build with it.
const char* lon_lat_help_note();
