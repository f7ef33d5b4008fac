/*
 * Checks which stream screen_rows takes its answer from, by putting pseudo-terminals of different
 * heights on the standard descriptors, so that each number names its source. The answers are
 * collected first and compared after the real descriptors are back, because a failure message
 * printed earlier would go to a pseudo-terminal.
 */
#include "app/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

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
    // After a failure `master` is -1, which the test asserts against and the destructor skips.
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
  // The duplicate is taken before dup2 replaces the target; without it the destructor could not
  // restore the stream.
  Redirect(int fd, int target_fd) : target(target_fd), saved(dup(target_fd)) {
    dup2(fd, target);
  }
  ~Redirect() {
    dup2(saved, target);
    close(saved);
  }
};

TEST(ScreenRows, AskedOfStdoutThenStdinThenStderrAfreshEachTime) {
  Pty out(17), in(9), err(31), no_size(0);
  ASSERT_GE(out.master, 0);
  ASSERT_GE(in.master, 0);
  ASSERT_GE(err.master, 0);
  ASSERT_GE(no_size.master, 0);
  int null_fd = open("/dev/null", O_RDWR);
  ASSERT_GE(null_fd, 0);
  // Text still buffered would otherwise come out on the pseudo-terminal.
  std::fflush(stdout);
  std::vector<int> seen;
  {
    Redirect r2(err.slave, STDERR_FILENO);
    Redirect r0(in.slave, STDIN_FILENO);
    Redirect r1(out.slave, STDOUT_FILENO);
    seen.push_back(screen_rows());
    out.resize(40);
    seen.push_back(screen_rows());
    {
      // A terminal that knows no size counts as none.
      Redirect none(no_size.slave, STDOUT_FILENO);
      seen.push_back(screen_rows());
    }
    {
      Redirect n1(null_fd, STDOUT_FILENO);
      seen.push_back(screen_rows());
      Redirect n0(null_fd, STDIN_FILENO);
      seen.push_back(screen_rows());
      Redirect n2(null_fd, STDERR_FILENO);
      seen.push_back(screen_rows());
    }
  }
  close(null_fd);
  // 17 and 40 come from standard output before and after the resize, 9 twice from standard input,
  // 31 from standard error, and 25 when no stream has a size.
  EXPECT_EQ(seen, (std::vector<int>{17, 40, 9, 9, 31, 25}));
}

}  // namespace
