/*
 * Keeps the three standard descriptors occupied and turns a read failure on standard input into a
 * lasting end of input, held in input_failed.
 */
#include "console/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/standard_output.h"

namespace {

bool input_failed = false;

}  // namespace

void guard_standard_descriptors() {
  // Upward order matters: open takes the lowest free number, which is fd itself once those below
  // it are occupied.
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
    // Taken before print_error, whose own output could change errno.
    int error = errno != 0 ? errno : EIO;
    input_failed = true;
    print_error("velmoran: cannot read standard input: %s\n",
                std::strerror(error));
  }
  return c;
}
