/*
 * Finds the real name behind a path and the mode for the file that will replace it. Links are
 * followed one at a time, each checked against its folder's ownership before it is read.
 */
#include "files/file_target.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

// The folder that holds the name `path`.
std::string folder_of(const std::string& path) {
  // Trailing slashes are skipped first: "a/b/" gives "a", "/x" gives "/" and "x" gives ".".
  size_t slash = path.find_last_not_of('/');
  slash = slash == std::string::npos ? 0 : path.rfind('/', slash);
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool protected_link(const std::string& link, const struct stat& st) {
  struct stat folder;
  if (::stat(folder_of(link).c_str(), &folder) != 0) return false;
  bool sticky_and_shared =
      (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
  return sticky_and_shared && st.st_uid != ::geteuid() &&
         st.st_uid != folder.st_uid;
}

}  // namespace

bool follow_links(const std::string& path, std::string* target,
                  std::string* refused_link) {
  constexpr int MAX_LINKS = 40;  // the system's own limit on a path
  *target = path;
  // One round more than MAX_LINKS, so that after 40 links the name reached is still tested.
  for (int hops = 0; hops <= MAX_LINKS; ++hops) {
    struct stat st;
    if (::lstat(target->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      return true;
    }
    if (protected_link(*target, st)) {
      if (refused_link != nullptr) *refused_link = *target;
      errno = EACCES;
      return false;
    }
    // The spare bytes leave room for a link whose reported size is too small.
    std::vector<char> link(static_cast<size_t>(st.st_size) + 256);
    ssize_t n = ::readlink(target->c_str(), link.data(), link.size());
    if (n < 0) return false;
    std::string to(link.data(), static_cast<size_t>(n));
    size_t slash = target->rfind('/');
    // A relative link counts from the folder holding it: "d/a" pointing to "../b" becomes
    // "d/../b".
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
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
