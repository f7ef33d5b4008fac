#include "files/file_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

constexpr int MAX_LINKS = 40;  // the system's own limit on a path
constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Puts the names of `path` on `rest` so that its first name is taken next
// (from the back).
void push_names(const std::string& path, std::vector<std::string>* rest) {
  std::vector<std::string> names;
  size_t at = 0;
  while (at < path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string::npos) slash = path.size();
    if (slash > at) names.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  rest->insert(rest->end(), names.rbegin(), names.rend());
}

std::string joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool protected_link(int folder, const struct stat& link) {
  struct stat st;
  if (::fstat(folder, &st) != 0) return false;
  bool sticky_and_shared =
      (st.st_mode & S_ISVTX) != 0 && (st.st_mode & S_IWOTH) != 0;
  return sticky_and_shared && link.st_uid != ::geteuid() &&
         link.st_uid != st.st_uid;
}

// What the link `name` in `folder` says; false with errno set.
bool read_link(int folder, const std::string& name, const struct stat& st,
               std::string* to) {
  std::vector<char> text(static_cast<size_t>(st.st_size) + 256);
  ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
  if (n < 0) return false;
  if (n == 0) {
    errno = ENOENT;
    return false;
  }
  to->assign(text.data(), static_cast<size_t>(n));
  return true;
}

// Makes `folder` the descriptor `next`, closing the one it was.
bool move_to(int* folder, int next) {
  if (next < 0) return false;
  ::close(*folder);
  *folder = next;
  return true;
}

}  // namespace

FileTarget::~FileTarget() {
  if (folder >= 0) ::close(folder);
}

bool find_file_target(const std::string& path, FileTarget* target,
                      std::string* refused_link) {
  if (path.empty()) {
    errno = ENOENT;
    return false;
  }
  const bool ends_in_slash = path.back() == '/';
  std::vector<std::string> rest;
  push_names(path, &rest);
  // The folder reached so far, by its descriptor and as the path spells it
  // (for naming a refused link).
  std::string walked = path[0] == '/' ? "/" : "";
  int folder = ::open(path[0] == '/' ? "/" : ".", FOLDER_FLAGS);
  if (folder < 0) return false;
  auto fail = [&folder](int error_number) {
    ::close(folder);
    errno = error_number;
    return false;
  };
  std::string found = ".";  // for a path that ends at a folder
  int links = 0;
  while (!rest.empty()) {
    const std::string name = rest.back();
    rest.pop_back();
    const bool last = rest.empty() && !ends_in_slash;
    struct stat st;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return fail(errno);
      found = name;  // a new file goes there
      break;
    }
    if (S_ISLNK(st.st_mode)) {
      if (protected_link(folder, st)) {
        if (refused_link != nullptr) *refused_link = joined(walked, name);
        return fail(EACCES);
      }
      std::string to;
      if (++links > MAX_LINKS) return fail(ELOOP);
      if (!read_link(folder, name, st, &to)) return fail(errno);
      if (to[0] == '/') {
        if (!move_to(&folder, ::open("/", FOLDER_FLAGS))) return fail(errno);
        walked = "/";
      }
      // What the link says is walked from the folder that holds it, before
      // the rest of the path.
      push_names(to, &rest);
      continue;
    }
    if (last) {
      found = name;
      break;
    }
    if (!move_to(&folder, ::openat(folder, name.c_str(), FOLDER_FLAGS))) {
      return fail(errno);
    }
    walked = joined(walked, name);
  }
  target->folder = folder;
  target->name = found;
  return true;
}

mode_t replacement_mode(bool existed, const struct stat& old) {
  if (existed) return old.st_mode & 07777;
  // The mask can only be read by setting it, so it is put back at once; a mask of 022 gives 0644.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}
