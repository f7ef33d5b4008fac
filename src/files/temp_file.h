// The temporary file that a whole file is written to before it is renamed
// over its target. Its folder and name are the process-wide values that a
// signal handler needs, so that no signal that ends the process leaves one.
#pragma once

#include <signal.h>

#include <string>

// Fills `set` with the signals whose default action ends the process and
// that may come from outside it at any time: SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM,
// SIGPROF, SIGIO, SIGPWR, SIGSTKFLT and the real-time signals. Not the
// faults of the process's own code (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGTRAP, SIGSYS, SIGABRT), which leave it in no state to clean up and
// which a sanitizer wants for its report.
void ending_signals(sigset_t* set);

// Blocks the ending signals for its lifetime, so that none comes between a
// file's creation or removal and the note of its name, or in the middle of
// a file rewritten in place; one that comes meanwhile takes effect when it
// ends.
struct SignalsBlocked {
  sigset_t before;
  SignalsBlocked();
  ~SignalsBlocked();
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;
};

// The name of a temporary file for `name`, in the same folder: `name` and
// ".XXXXXX", or, where that would be longer than a name may be (NAME_MAX),
// as much of the start of `name` as leaves room for ".XXXXXX".
std::string temp_name_template(const std::string& name);

// Creates a new file in the folder open as `folder`, named after
// temp_name_template(name) with the X's replaced, and keeps the folder and
// the name for the signal handlers until `release_temp_file`. Only one file
// is kept at a time. Returns the open descriptor, with the new file's name
// in `temp_name`, or -1 with errno set.
int create_temp_file(int folder, const std::string& name,
                     std::string* temp_name);

// Forgets the file made by `create_temp_file`. With a `target` the file is
// renamed to that name in its folder; without one, or when the rename
// fails, the file is removed. Returns false, with errno from the rename,
// when it fails.
bool release_temp_file(const char* target);

// Removes the file made by `create_temp_file`, if there is one: for a
// program's own handlers of the ending signals, which must call it before
// the process ends. Safe in a signal handler.
void remove_temp_file_on_signal();

// For a program that has no handlers of its own: the ending signals from
// now on remove the file and then end the process as the signal would
// have. SIGXFSZ is ignored instead, so that a write beyond the file size
// limit fails (EFBIG) and is reported. A signal that the process was
// started to ignore, or that something loaded before has a handler for,
// stays as it is.
void take_temp_file_signals();
