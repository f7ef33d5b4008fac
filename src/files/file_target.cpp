#include "files/file_target.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

bool follow_links(const std::string& path, std::string* target) {
  constexpr int MAX_LINKS = 40;  // the system's own limit on a path
  *target = path;
  for (int hops = 0; hops <= MAX_LINKS; ++hops) {
    struct stat st;
    if (::lstat(target->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return true;
    }
    std::vector<char> link(static_cast<size_t>(st.st_size) + 256);
    ssize_t n = ::readlink(target->c_str(), link.data(), link.size());
    if (n < 0) return false;
    std::string to(link.data(), static_cast<size_t>(n));
    size_t slash = target->rfind('/');
    if (to[0] == '/' || slash == std::string::npos) {
      *target = to;
    } else {
      *target = target->substr(0, slash + 1) + to;
    }
  }
  errno = ELOOP;
  return false;
}

mode_t replacement_mode(bool existed, const struct stat& old) {
  if (existed) return old.st_mode & 07777;
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
