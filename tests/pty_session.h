// Runs the built program on a pseudo-terminal, for the tests of what needs a
// terminal: single keystrokes without echo, window rows, restoring the modes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct PtySession {
  pid_t pid = -1;          // the child that the test waits for
  pid_t program_pid = -1;  // the program itself (the same unless a job)
  int master = -1;
  int slave = -1;      // kept open so the tests can read the terminal's modes
  std::string output;  // everything the program wrote so far
  int status = -1;     // exit status once it has ended
  int term_signal = 0;
};

// Starts the program (or `program` with `args`) in `dir` with a terminal of
// `rows` by `cols` as its standard input, output and error.
bool start_pty_session(PtySession* session, const std::string& dir, int rows,
                       int cols = 80, const std::string& program = "",
                       const std::vector<std::string>& args = {});

// As start_pty_session, but as a shell runs a job: a keeper process leads the
// terminal's session and waits for the program, which runs in a process group
// of its own in the foreground. So the program's group is not orphaned and
// the stop signals reach it. `pid` is the keeper, which ends as the program
// ends (its exit status, or by the same signal).
bool start_pty_job(PtySession* session, const std::string& dir, int rows,
                   int cols = 80);

// Reads the program's output until `text` appears after position `from` of
// the output, or `timeout_ms` passes. True when it appeared.
bool wait_for_output(PtySession* session, const std::string& text,
                     size_t from = 0, int timeout_ms = 10000);

// Reads whatever arrives within `quiet_ms`.
void drain_output(PtySession* session, int quiet_ms = 200);

void send_keys(PtySession* session, const std::string& bytes);

// Changes the window size (the program asks for it afresh on every row).
void set_window_rows(PtySession* session, int rows, int cols = 80);

// Waits for the program to end, reading its output meanwhile; kills it after
// `timeout_ms`. True when it ended by itself.
bool wait_for_exit(PtySession* session, int timeout_ms = 10000);

// Whether the terminal is in canonical mode with echo, as a shell leaves it.
bool terminal_is_cooked(const PtySession& session);

void close_pty_session(PtySession* session);
