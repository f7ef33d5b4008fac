#include "console/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A pseudo-terminal pair whose window has the given size.
struct Pty {
  int master = -1;
  int slave = -1;
  explicit Pty(int rows) {
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) master = -1;
  }
  void resize(int rows) {
    struct winsize ws = {};
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_col = 80;
    ioctl(master, TIOCSWINSZ, &ws);
  }
  ~Pty() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
};

// Puts `fd` on standard descriptor `target` until destroyed.
struct Redirect {
  int target;
  int saved;
  Redirect(int fd, int target_fd) : target(target_fd), saved(dup(target_fd)) {
    dup2(fd, target);
  }
  ~Redirect() {
    dup2(saved, target);
    close(saved);
  }
};

TEST(ScreenRows, AskedOfStdoutThenStdinThenStderr) {
  Pty out(17), in(9), err(31), no_size(0);
  ASSERT_GE(out.master, 0);
  ASSERT_GE(in.master, 0);
  ASSERT_GE(err.master, 0);
  ASSERT_GE(no_size.master, 0);
  int null_fd = open("/dev/null", O_RDWR);
  ASSERT_GE(null_fd, 0);
  std::fflush(stdout);
  std::vector<int> seen;
  {
    Redirect r2(err.slave, STDERR_FILENO);
    Redirect r0(in.slave, STDIN_FILENO);
    Redirect r1(out.slave, STDOUT_FILENO);
    forget_screen_size();
    seen.push_back(screen_rows());
    // The window is asked once until it changes.
    out.resize(40);
    seen.push_back(screen_rows());
    forget_screen_size();
    seen.push_back(screen_rows());
    {
      // A terminal that knows no size counts as none.
      Redirect none(no_size.slave, STDOUT_FILENO);
      forget_screen_size();
      seen.push_back(screen_rows());
    }
    {
      Redirect n1(null_fd, STDOUT_FILENO);
      forget_screen_size();
      seen.push_back(screen_rows());
      Redirect n0(null_fd, STDIN_FILENO);
      forget_screen_size();
      seen.push_back(screen_rows());
      Redirect n2(null_fd, STDERR_FILENO);
      forget_screen_size();
      seen.push_back(screen_rows());
    }
  }
  forget_screen_size();
  close(null_fd);
  EXPECT_EQ(seen, (std::vector<int>{17, 17, 40, 9, 9, 31, 25}));
}

// Whether the terminal of `fd` is in canonical mode with echo.
bool cooked(int fd) {
  struct termios modes;
  return tcgetattr(fd, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
         (modes.c_lflag & ECHO) != 0;
}

// Calls read_key() in a child process with the terminal `tty` as standard
// input, and types `keys` once the terminal is in single-keystroke mode.
// Returns the key, which the child sends back through a pipe; `echoed`
// receives whatever the terminal showed of the keys within `quiet_ms`.
int key_typed(Pty* tty, const std::string& keys, std::string* echoed,
              int quiet_ms = 20) {
  int ends[2];
  if (pipe(ends) != 0) {
    ADD_FAILURE() << "no pipe";
    return -1;
  }
  std::fflush(stdout);
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    int key = read_key();
    ssize_t sent = write(ends[1], &key, sizeof key);
    _exit(sent == static_cast<ssize_t>(sizeof key) ? 0 : 1);
  }
  close(ends[1]);
  if (child < 0) {
    close(ends[0]);
    ADD_FAILURE() << "no child process";
    return -1;
  }
  for (int i = 0; i < 500 && cooked(tty->slave); ++i) usleep(5000);
  EXPECT_FALSE(cooked(tty->slave));
  EXPECT_EQ(write(tty->master, keys.data(), keys.size()),
            static_cast<ssize_t>(keys.size()));
  int key = -1;
  EXPECT_EQ(read(ends[0], &key, sizeof key), static_cast<ssize_t>(sizeof key));
  close(ends[0]);
  int status = -1;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(cooked(tty->slave));
  echoed->clear();
  struct pollfd pfd = {tty->master, POLLIN, 0};
  char buffer[64];
  while (poll(&pfd, 1, quiet_ms) > 0) {
    ssize_t got = read(tty->master, buffer, sizeof buffer);
    if (got <= 0) break;
    echoed->append(buffer, static_cast<size_t>(got));
  }
  return key;
}

TEST(ReadKey, OnATerminalOneKeystrokeCodedAndUnechoed) {
  struct Case {
    std::string keys;
    int key;
  } cases[] = {
      {"x", 'x'},
      {"\r", 13},  // RETURN, as the terminal sends it
      {"\n", 13},
      {"\x1b[A", 256 + 72},
      {"\x1bOB", 256 + 80},
      {"\x1b[6~", 256 + 81},
      {"\x1b[1;5C", 256 + 77},
      {"\x1bOP", 256 + 59},
      {"\x1b[15~", 256 + 63},
      {"\x1b[99~", 256},
      {"\x1b[[A", 256 + 59},  // F1 to F5 of the Linux console
      {"\x1b[[B", 256 + 60},
      {"\x1b[[C", 256 + 61},
      {"\x1b[[D", 256 + 62},
      {"\x1b[[E", 256 + 63},
      {"\x1b[[Z", 256},
      {"\x1b[[", 256},        // cut short: the key is what came within the wait
      {"\x1b", 27},           // ESC alone
      {"\xc3\xa9", 0xe9},     // é: its own code
      {"\xc5\xa3", 256},      // ţ: beyond a byte
      {"\xe2\x82\xac", 256},  // €
      {"\xf0\x9f\x98\x80", 256},  // an emoji of four bytes
      {"\xc1\xa3", 0xc1},         // 'c' spelt overlong: not a character
      {"\xe0\x81\xb1", 0xe0},     // 'q' spelt overlong in three bytes
  };
  Pty tty(25);
  ASSERT_GE(tty.master, 0);
  Redirect in(tty.slave, STDIN_FILENO);
  terminal_setup();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    std::string echoed;
    EXPECT_EQ(key_typed(&tty, c.keys, &echoed), c.key);
    EXPECT_EQ(echoed, "");
    // Nothing of the keystroke is left: the next key is the next keystroke.
    EXPECT_EQ(key_typed(&tty, "z", &echoed), 'z');
  }
}

TEST(ReadKey, KeyCodesWithoutACharacterNeverLookLikeCQOrS) {
  Pty tty(25);
  ASSERT_GE(tty.master, 0);
  Redirect in(tty.slave, STDIN_FILENO);
  terminal_setup();
  std::vector<std::string> sequences;
  for (char final = 'A'; final <= 'z'; ++final) {
    if (final > 'Z' && final < 'a') continue;
    sequences.push_back(std::string("\x1b[") + final);
    sequences.push_back(std::string("\x1bO") + final);
    sequences.push_back(std::string("\x1b[[") + final);
  }
  for (int n = 1; n <= 34; ++n) {
    sequences.push_back("\x1b[" + std::to_string(n) + "~");
  }
  for (const std::string& keys : sequences) {
    SCOPED_TRACE(testing::PrintToString(keys));
    std::string echoed;
    int key = key_typed(&tty, keys, &echoed, 0);
    EXPECT_GE(key, 256);
    int low = key & 0xFF;
    EXPECT_TRUE(low != 'c' && low != 'q' && low != 's') << key;
  }
}

}  // namespace
