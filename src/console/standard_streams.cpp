#include "console/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool input_failed = false;

}  // namespace

void guard_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    int flags = fd == STDIN_FILENO ? O_WRONLY : O_RDONLY;
    int stand_in = ::open("/dev/null", flags);
    if (stand_in >= 0 && stand_in != fd) {
      ::dup2(stand_in, fd);
      ::close(stand_in);
    }
  }
}

int standard_input_byte() {
  if (input_failed) return EOF;
  int c = std::getc(stdin);
  if (c == EOF && std::ferror(stdin)) {
    int error = errno != 0 ? errno : EIO;
    input_failed = true;
    std::fprintf(stderr, "velmoran: cannot read standard input: %s\n",
                 std::strerror(error));
  }
  return c;
}

int check_standard_output(int status) {
  errno = 0;
  bool failed = std::fflush(stdout) != 0;
  int error = errno;
  if (!failed && std::ferror(stdout)) {
    // An earlier write failed and its text is gone with its reason: asking
    // the system again with one line feed costs nothing on an output that
    // has already lost text.
    failed = true;
    error = ::write(STDOUT_FILENO, "\n", 1) < 0 ? errno : 0;
  }
  if (!failed) return status;
  std::fprintf(stderr, "velmoran: cannot write standard output: %s\n",
               std::strerror(error != 0 ? error : EIO));
  return 255;
}
