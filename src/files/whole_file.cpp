#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/file_target.h"
#include "files/temp_file.h"

bool read_whole_file(const std::string& path, std::string* content,
                     std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  std::vector<char> batch(1 << 17);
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
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

OutputRefusal refuse_output(const std::string& out_path,
                            const std::string& in_path) {
  struct stat out;
  if (::stat(out_path.c_str(), &out) != 0) return OutputRefusal::NONE;
  if (!S_ISREG(out.st_mode)) return OutputRefusal::NOT_REGULAR;
  struct stat in;
  if (::stat(in_path.c_str(), &in) == 0 && in.st_dev == out.st_dev &&
      in.st_ino == out.st_ino) {
    return OutputRefusal::IS_INPUT;
  }
  return OutputRefusal::NONE;
}

bool replace_file(const std::string& path, const std::string& content,
                  std::string* error) {
  std::string target;
  if (!follow_links(path, &target)) {
    *error = std::strerror(errno);
    return false;
  }
  // The new file takes the old one's permission bits and, where the system
  // allows it, its owner; a new name gets what the process would create.
  struct stat old;
  bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) {
    *error = "not a regular file";
    return false;
  }
  mode_t mode = replacement_mode(existed, old);

  std::string temp = target + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  int fd = create_temp_file(name.data());
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  if (existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    // Best effort: only a privileged process may give a file away.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
      // Neither owner nor group could be kept: the file stays the tool's.
    }
  }
  bool ok =
      ::fchmod(fd, mode) == 0 && write_all(fd, content) && ::fsync(fd) == 0;
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (!release_temp_file(ok ? target.c_str() : nullptr) && ok) {
    ok = false;
    saved = errno;
  }
  if (!ok) *error = std::strerror(saved);
  return ok;
}
