// The temporary file that a whole file is written to before it is renamed
// over its target. Its name is the one process-wide value that a signal
// handler needs, so that SIGINT, SIGHUP or SIGTERM leaves no such file.
#pragma once

#include <signal.h>

// Blocks SIGINT, SIGHUP and SIGTERM for its lifetime, so that none comes
// between a file's creation or removal and the note of its name, or in the
// middle of a file rewritten in place; one that comes meanwhile takes
// effect when it ends.
struct SignalsBlocked {
  sigset_t before;
  SignalsBlocked();
  ~SignalsBlocked();
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;
};

// Creates a file from `name_template`, which ends in XXXXXX and is rewritten
// in place, as mkstemp does, and keeps its name for the signal handlers
// until `release_temp_file`. Only one file is kept at a time. Returns the
// open descriptor, or -1 with errno set (ENAMETOOLONG for a path too long
// to keep).
int create_temp_file(char* name_template);

// Forgets the file made by `create_temp_file`. With a `target` the file is
// renamed to it; without one, or when the rename fails, the file is
// removed. Returns false, with errno from the rename, when it fails.
bool release_temp_file(const char* target);

// Removes the file made by `create_temp_file`, if there is one: for a
// program's own handlers of SIGINT, SIGHUP and SIGTERM, which must call it
// before the process ends. Safe in a signal handler.
void remove_temp_file_on_signal();

// For a program that has no handlers of its own: SIGINT, SIGHUP and SIGTERM
// from now on remove the file and then end the process as the signal would
// have. A signal that the process ignores stays ignored.
void take_temp_file_signals();
