/*
 * Runs a program as a child on a new pseudo-terminal and drives it from the master end. A start
 * function fills a PtySession with the pids and both descriptors; the keys go in through the
 * master, and whatever comes back is appended to the session's output, which the waiting functions
 * search or extend. Output is read only inside those waiting calls, since no thread collects it. A
 * session finishes with wait_for_exit for the status, then close_pty_session for the descriptors.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

namespace {

// Reads what is available within `wait_ms`; false when nothing came.
bool read_some(PtySession* session, int wait_ms) {
  struct pollfd pfd = {session->master, POLLIN, 0};
  // The test keeps the slave open, so the child's end brings no hangup here, only silence;
  // wait_for_exit has to ask waitpid.
  if (poll(&pfd, 1, wait_ms) <= 0) return false;
  char buffer[4096];
  ssize_t got = read(session->master, buffer, sizeof buffer);
  if (got <= 0) return false;
  session->output.append(buffer, static_cast<size_t>(got));
  return true;
}

// A steady clock keeps the deadlines right when the system time is changed.
long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

bool start_pty_session(PtySession* session, const std::string& dir, int rows,
                       int cols, const std::string& program,
                       const std::vector<std::string>& args) {
  struct winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&session->master, &session->slave, nullptr, nullptr, &ws) != 0) {
    return false;
  }
  // argv holds pointers into `binary` and `arg_texts`, so both must stay alive and unchanged until
  // execv.
  std::string binary = program.empty() ? VELMORAN_BIN : program;
  std::vector<char*> argv = {binary.data()};
  std::vector<std::string> arg_texts = args;
  for (std::string& arg : arg_texts) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(session->master);
    // Only a session leader can take a controlling terminal, so setsid must come before TIOCSCTTY.
    setsid();
    ioctl(session->slave, TIOCSCTTY, 0);
    dup2(session->slave, 0);
    dup2(session->slave, 1);
    dup2(session->slave, 2);
    // A slave that is itself 0, 1 or 2 must stay open as a standard stream.
    if (session->slave > 2) close(session->slave);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execv(binary.c_str(), argv.data());
    // _exit skips the exit handlers and the buffered output that the child copied from the test.
    _exit(127);
  }
  session->pid = pid;
  session->program_pid = pid;
  return true;
}

namespace {

// The keeper's part of start_pty_job: puts the program in the foreground,
// tells the test its pid and ends as it ends.
[[noreturn]] void keep_job(int slave, int report_fd, const std::string& dir) {
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  // The program blocks on this pipe until it is in the foreground; started earlier, it could be
  // stopped for reading the terminal from the background. If the keeper dies first, the read gets
  // end of file and the program exits with 127.
  int go[2];
  if (pipe(go) != 0) _exit(127);
  pid_t program = fork();
  if (program == 0) {
    close(go[1]);
    setpgid(0, 0);
    char byte;
    if (read(go[0], &byte, 1) != 1) _exit(127);
    close(go[0]);
    dup2(slave, 0);
    dup2(slave, 1);
    dup2(slave, 2);
    if (slave > 2) close(slave);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execl(VELMORAN_BIN, VELMORAN_BIN, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(go[0]);
  // Both sides call setpgid, so the group exists before tcsetpgrp whichever process runs first.
  setpgid(program, program);
  tcsetpgrp(slave, program);
  if (write(go[1], "g", 1) != 1) _exit(127);
  close(go[1]);
  if (write(report_fd, &program, sizeof program) !=
      static_cast<ssize_t>(sizeof program)) {
    _exit(127);
  }
  close(report_fd);
  int status = 0;
  // Repeats a wait broken by a signal. Without WUNTRACED a stopped program does not count as
  // ended.
  while (waitpid(program, &status, 0) < 0) {
  }
  if (WIFSIGNALED(status)) {
    // Ending by the same signal lets the test's waitpid on the keeper see how the program died.
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

}  // namespace

bool start_pty_job(PtySession* session, const std::string& dir, int rows,
                   int cols) {
  struct winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&session->master, &session->slave, nullptr, nullptr, &ws) != 0) {
    return false;
  }
  int report[2];
  if (pipe(report) != 0) return false;
  pid_t keeper = fork();
  if (keeper < 0) return false;
  if (keeper == 0) {
    close(session->master);
    close(report[0]);
    keep_job(session->slave, report[1], dir);
  }
  // With this copy open, the read below would never see end of file if the keeper died before
  // reporting.
  close(report[1]);
  pid_t program = -1;
  ssize_t got = read(report[0], &program, sizeof program);
  close(report[0]);
  // Set before the length check, so close_pty_session can still kill and reap the keeper after a
  // failed start.
  session->pid = keeper;
  if (got != static_cast<ssize_t>(sizeof program)) return false;
  session->program_pid = program;
  return true;
}

bool wait_for_output(PtySession* session, const std::string& text, size_t from,
                     int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  for (;;) {
    // Searching the whole output from `from` finds a text split between two reads, and one already
    // read even with a timeout of 0.
    if (session->output.find(text, from) != std::string::npos) return true;
    long long left = deadline - now_ms();
    if (left <= 0) return false;
    read_some(session, static_cast<int>(left < 50 ? left : 50));
  }
}

void drain_output(PtySession* session, int quiet_ms) {
  // Each chunk restarts the wait: with 200 ms, chunks at 150 and 300 are both read and the return
  // comes at about 500.
  while (read_some(session, quiet_ms)) {
  }
}

void send_keys(PtySession* session, const std::string& bytes) {
  size_t done = 0;
  // The terminal may accept only part of the bytes, so the rest is sent from `done` on.
  while (done < bytes.size()) {
    ssize_t put =
        write(session->master, bytes.data() + done, bytes.size() - done);
    if (put <= 0) return;
    done += static_cast<size_t>(put);
  }
}

void set_window_rows(PtySession* session, int rows, int cols) {
  struct winsize ws = {};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(session->master, TIOCSWINSZ, &ws);
}

bool wait_for_exit(PtySession* session, int timeout_ms) {
  long long deadline = now_ms() + timeout_ms;
  int status = 0;
  for (;;) {
    // Reading between the checks keeps the program from blocking on a full terminal buffer and so
    // never ending.
    read_some(session, 20);
    pid_t done = waitpid(session->pid, &status, WNOHANG);
    if (done == session->pid) break;
    if (now_ms() > deadline) {
      // In a job, SIGKILL to the keeper is not passed on, so the program is killed by its own pid.
      if (session->program_pid != session->pid) {
        kill(session->program_pid, SIGKILL);
      }
      kill(session->pid, SIGKILL);
      waitpid(session->pid, &status, 0);
      session->pid = -1;
      session->program_pid = -1;
      return false;
    }
  }
  // The last output can still lie in the terminal after the process is gone.
  drain_output(session, 20);
  // A reaped pid may be reused, so it is cleared before close_pty_session could signal it.
  session->pid = -1;
  session->program_pid = -1;
  if (WIFEXITED(status)) session->status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) session->term_signal = WTERMSIG(status);
  return true;
}

bool terminal_is_cooked(const PtySession& session) {
  struct termios modes;
  if (tcgetattr(session.slave, &modes) != 0) return false;
  return (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
}

void close_pty_session(PtySession* session) {
  if (session->program_pid > 0 && session->program_pid != session->pid) {
    kill(session->program_pid, SIGKILL);
  }
  session->program_pid = -1;
  if (session->pid > 0) {
    kill(session->pid, SIGKILL);
    waitpid(session->pid, nullptr, 0);
    session->pid = -1;
    session->program_pid = -1;
  }
  if (session->master >= 0) close(session->master);
  if (session->slave >= 0) close(session->slave);
  session->master = session->slave = -1;
}
