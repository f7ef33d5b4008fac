// The temporary file that a new gazetteer is written to before it is renamed
// over the old one: created so that an interrupt, a hang-up or a termination
// request (SIGINT, SIGHUP, SIGTERM) removes it before the process ends.
#pragma once

// Creates a file from `name_template`, which ends in XXXXXX and is rewritten
// in place, as mkstemp does, and watches it: until `release_temp_file`, one
// of the three signals removes the file and then ends the process as the
// signal would have (a signal that the process ignores stays ignored). Only
// one file is watched at a time. Returns the open descriptor, or -1 with
// errno set (ENAMETOOLONG for a path too long to keep for the signal
// handler).
int create_temp_file(char* name_template);

// Ends the watch of the file made by `create_temp_file`. With a `target` the
// file is renamed to it; without one, or when the rename fails, the file is
// removed. Returns false, with errno from the rename, when it fails.
bool release_temp_file(const char* target);
