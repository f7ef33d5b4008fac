#include "files/file_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// Capacity in `text` for `more` bytes after what it holds: twice as much as it
// had, as a string grows, but never more than `most` (0: no bound), which
// `more` stays within.
void reserve_capped(std::string* text, size_t more, size_t most) {
  size_t needed = text->size() + more;
  if (needed <= text->capacity()) return;
  size_t capacity = std::max(needed, 2 * text->capacity());
  if (most == 0 || capacity <= most) {
    text->reserve(capacity);
    return;
  }
  // A string's reserve may give it twice its capacity whatever it is asked for;
  // an empty one gives what it is asked for.
  std::string exact;
  exact.reserve(std::max(needed, most));
  exact.append(*text);
  text->swap(exact);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Reads `fd` to its end into `input`, stopping at the first line longer
// than `max_line` bytes, at the first byte of the line beyond `max_lines`
// lines that are not blank (spaces and tabs, and a CR before the line feed),
// and at the first byte beyond `max_bytes` (0: no bound, for each).
bool read_all(int fd, size_t max_line, long max_lines, size_t max_bytes,
              FileInput* input) {
  std::vector<char> batch(1 << 17);
  input->content.clear();
  long line = 1;
  size_t line_length = 0;
  long lines_with_text = 0;
  bool line_has_text = false;
  bool after_cr = false;
  for (;;) {
    size_t wanted = batch.size();
    // One byte more than the bound allows is asked for, to see it passed.
    if (max_bytes > 0) {
      wanted = std::min(wanted, max_bytes - input->content.size() + 1);
    }
    ssize_t got = ::read(fd, batch.data(), wanted);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed(input, std::strerror(errno));
    }
    if (got == 0) return true;
    size_t count = static_cast<size_t>(got);
    // The bounds are checked a line's piece at a time: memchr finds the
    // line feeds, and only a line's first bytes are looked at for text.
    const char* at = batch.data();
    const char* const end = at + count;
    while ((max_line > 0 || max_lines > 0) && at < end) {
      const char* feed = static_cast<const char*>(
          std::memchr(at, '\n', static_cast<size_t>(end - at)));
      const char* stop = feed != nullptr ? feed : end;
      line_length += static_cast<size_t>(stop - at);
      if (max_line > 0 && line_length > max_line) {
        input->long_line = line;
        return failed(input, "line too long");
      }
      // A CR is blank only as the last byte before the line feed.
      const bool had_text = line_has_text;
      for (const char* c = at; max_lines > 0 && !line_has_text && c < stop;
           ++c) {
        line_has_text = after_cr || !is_blank(*c);
        after_cr = *c == '\r';
      }
      if (line_has_text && !had_text && ++lines_with_text > max_lines) {
        input->too_many_lines = true;
        return failed(input, "too many lines");
      }
      if (feed == nullptr) break;
      ++line;
      line_length = 0;
      line_has_text = false;
      after_cr = false;
      at = feed + 1;
    }
    if (max_bytes > 0 && input->content.size() + count > max_bytes) {
      input->too_many_bytes = true;
      return failed(input, "too many bytes");
    }
    reserve_capped(&input->content, count, max_bytes);
    input->content.append(batch.data(), count);
  }
}

}  // namespace

bool read_whole_file(const std::string& path, FileInput* input) {
  int fd = open_regular(path, input);
  if (fd < 0) return false;
  bool read = read_all(fd, 0, 0, 0, input);
  ::close(fd);
  return read;
}

bool read_text_input(const std::string& path, const TextBounds& bounds,
                     FileInput* input) {
  if (path == "-") {
    return read_all(STDIN_FILENO, bounds.max_line, bounds.max_input_lines,
                    bounds.max_input_bytes, input);
  }
  int fd = open_regular(path, input);
  if (fd < 0) return false;
  bool read = read_all(fd, bounds.max_line, 0, 0, input);
  ::close(fd);
  return read;
}
