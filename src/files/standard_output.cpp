#include "files/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

int check_standard_output(const char* program, int status, int failure) {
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
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program,
               std::strerror(error != 0 ? error : EIO));
  return failure;
}

void buffer_standard_output() {
  if (isatty(STDOUT_FILENO)) return;
  // Static, for standard output keeps it to the very end of the process,
  // after every destructor; and so that it costs no heap.
  static char buffer[64 * 1024];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}

void print_error(const char* format, ...) {
  std::fflush(stdout);
  va_list values;
  va_start(values, format);
  std::vfprintf(stderr, format, values);
  va_end(values);
}
