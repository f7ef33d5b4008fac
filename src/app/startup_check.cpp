#include "app/startup_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "files/standard_output.h"
#include "gazetteer/gazetteer_reader.h"
#include "texts/shown_text.h"

namespace {

const char* const NO_FILE =
    "velmoran: no parish.dat in %s; the searches need one there (see man "
    "velmoran)\n";
const char* const NOT_REGULAR =
    "velmoran: parish.dat in %s is not a regular file; the searches need one "
    "there (see man velmoran)\n";
const char* const CANNOT_READ = "velmoran: cannot read parish.dat in %s: %s\n";
const char* const EMPTY =
    "velmoran: parish.dat in %s is empty; the searches will find nothing\n";

// The current directory as a message may show it: a folder's name may hold
// any byte.
std::string current_directory() {
  std::string path(4096, '\0');
  while (::getcwd(path.data(), path.size()) == nullptr) {
    if (path.size() > (1u << 20)) return ".";
    path.resize(path.size() * 2);
  }
  path.resize(path.find('\0'));
  return shown_text(path);
}

// One of the warnings above, each of which holds the directory and at most
// one reason.
void warn(const char* format, const char* reason = "") {
  print_error(format, current_directory().c_str(), reason);
}

}  // namespace

void warn_about_gazetteer() {
  struct stat st;
  if (::stat(PARISH_FILE, &st) != 0) {
    bool missing = errno == ENOENT || errno == ENOTDIR;
    warn(missing ? NO_FILE : CANNOT_READ, std::strerror(errno));
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    warn(NOT_REGULAR);
    return;
  }
  // Never waits: should a named pipe take the file's place in between, the
  // open returns at once and the check below refuses it.
  int fd = ::open(PARISH_FILE, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    warn(CANNOT_READ, std::strerror(errno));
    return;
  }
  bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) {
    warn(NOT_REGULAR);
  } else if (st.st_size == 0) {
    warn(EMPTY);
  } else if (st.st_size % RECORD_SIZE != 0) {
    print_error(
        "velmoran: parish.dat in %s has %lld bytes, not a whole "
        "number of 67-byte records; try velmoran-gazetteer check "
        "parish.dat\n",
        current_directory().c_str(), static_cast<long long>(st.st_size));
  }
}
