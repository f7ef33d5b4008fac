/*
 * Reads a file or standard input into a string in batches, counting line lengths on the way when a
 * bound is set. A named path is opened and checked first, then read to its end and closed whether
 * or not the read worked. Failures return false with the reason in `error`.
 */
#include "files/file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

bool failed(FileInput* input, const char* reason) {
  input->error = reason;
  return false;
}

// The regular file at `path`, opened read-only; -1 with the reason set.
// The open never waits on a named pipe.
int open_regular(const std::string& path, FileInput* input) {
  // O_NONBLOCK lets the open of a pipe without a writer return, so that the check below can refuse
  // it.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    failed(input, std::strerror(errno));
    return -1;
  }
  struct stat st;
  // Asks the open descriptor, not the path, so the file checked is the file read even if the name
  // changes meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    failed(input, "not a regular file");
    return -1;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

// Reads `fd` to its end into `input`, stopping at the first line longer
// than `max_line` bytes (0: no bound).
bool read_all(int fd, size_t max_line, FileInput* input) {
  std::vector<char> batch(1 << 17);
  input->content.clear();
  // Both counts live outside the loop, so a line that spans two batches is measured whole.
  long line = 1;
  size_t line_length = 0;
  for (;;) {
    ssize_t got = ::read(fd, batch.data(), batch.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed(input, std::strerror(errno));
    }
    if (got == 0) return true;
    size_t count = static_cast<size_t>(got);
    if (max_line > 0) {
      for (size_t i = 0; i < count; ++i) {
        if (batch[i] == '\n') {
          ++line;
          // The LF itself is not counted: with a bound of 5, "abcde" and its LF pass, and a sixth
          // byte fails.
          line_length = 0;
        } else if (++line_length > max_line) {
          input->long_line = line;
          return failed(input, "line too long");
        }
      }
    }
    // Reached only when the batch passed the check, so after a long line `content` holds just the
    // earlier batches.
    input->content.append(batch.data(), count);
  }
}

}  // namespace

bool read_whole_file(const std::string& path, FileInput* input) {
  int fd = open_regular(path, input);
  if (fd < 0) return false;
  bool read = read_all(fd, 0, input);
  ::close(fd);
  return read;
}

bool read_text_input(const std::string& path, size_t max_line,
                     FileInput* input) {
  // Standard input skips the regular-file check and is left open.
  if (path == "-") return read_all(STDIN_FILENO, max_line, input);
  int fd = open_regular(path, input);
  if (fd < 0) return false;
  bool read = read_all(fd, max_line, input);
  ::close(fd);
  return read;
}
