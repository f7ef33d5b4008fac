/*
 * Reads whole files and replaces them through POSIX descriptors, and makes field texts fit for
 * messages. Both transfer loops repeat a call that a signal interrupted and carry on after a short
 * transfer. The two text helpers work on bytes, not characters, so a UTF-8 letter beyond ASCII is
 * shown as several escapes.
 */
#include "tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

bool read_whole_file(const std::string& path, std::string* content,
                     std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  std::vector<char> batch(1 << 17);
  // Cleared only after the open worked: a failed open leaves the old content, a failed read leaves
  // the part read so far.
  content->clear();
  for (;;) {
    ssize_t got = ::read(fd, batch.data(), batch.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      *error = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    content->append(batch.data(), static_cast<size_t>(got));
  }
  ::close(fd);
  return true;
}

namespace {

bool write_all(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take fewer bytes than offered, so the next round starts after those taken.
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool replace_file(const std::string& path, const std::string& content,
                  std::string* error) {
  std::string temp = path + ".XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable buffer that ends in NUL.
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; give it the mode that a file created
  // the ordinary way would have.
  mode_t mask = ::umask(0);
  ::umask(mask);
  // A mask of 022 gives mode 0644. The chain stops at the first failure, which keeps errno for
  // that step, and the sync comes before the rename so that the new name does not reach the disk
  // ahead of its data.
  bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, content) &&
            ::fsync(fd) == 0;
  // Kept because close and unlink below may overwrite errno.
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(name.data(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(name.data());
    *error = std::strerror(saved);
  }
  return ok;
}

std::string printable(const std::string& text) {
  std::string shown;
  for (unsigned char c : text) {
    // The backslash is escaped too, as \x5C, so a shown \x41 always stands for a byte and not for
    // four typed characters.
    if (c < 32 || c >= 127 || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown.push_back(static_cast<char>(c));
    }
  }
  return shown;
}

long first_control_byte(const char* text, long length) {
  for (long i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes from 128 up pass here, although printable escapes them.
    if (c < 32 || c == 127) return i;
  }
  return -1;
}
