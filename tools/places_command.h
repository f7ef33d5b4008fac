// The command places of velmoran-gazetteer: the places of a family tree
// (a GEDCOM file) found in the gazetteer, answered in one of the formats or
// as the tree itself with the positions of its places added.
#pragma once

#include <string>

#include "command_options.h"

// The help text of places, its usage line first.
std::string places_help();

// Runs places with its options and operand as read; returns the exit
// status: 0 every place found, 1 a place not found, or a tree, a file or
// standard output at fault, 2 a wrong command line.
int places_command(const CommandOptions& options);
