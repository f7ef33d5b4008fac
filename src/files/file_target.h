// Where a file written by name ends up, for the writers that replace a file
// whole through a temporary file beside it: the folder and name at the end
// of its symbolic links, and the permission bits the new file takes.
#pragma once

#include <sys/stat.h>

#include <string>

// The place of a file to be written: the folder that holds it, open, and
// its name in that folder.
struct FileTarget {
  int folder = -1;   // an O_PATH descriptor of the folder
  std::string name;  // never a symbolic link when it was found ("." for a
                     // path that ends at a folder)
  FileTarget() = default;
  ~FileTarget();
  FileTarget(const FileTarget&) = delete;
  FileTarget& operator=(const FileTarget&) = delete;
};

// Walks `path` one name at a time, each folder opened from the one before
// without following a link, and every symbolic link on the way read and
// walked in its turn, as the system resolves a path; a new file is then
// renamed into the folder found, so that the links keep pointing at it. A
// last name that does not exist (also at the end of a dangling link) is
// where the new file goes. False, with errno set, when a name on the way is
// missing or no folder, a link cannot be read or there are too many; and,
// with errno EACCES and the link's name in `refused_link`, at any link that
// the system's protected_symlinks rule forbids following: a link in a
// sticky folder that others may write, owned by neither this user nor the
// folder's owner (another user may have planted it there), wherever on the
// path it stands.
bool find_file_target(const std::string& path, FileTarget* target,
                      std::string* refused_link = nullptr);

// The permission bits of a file that replaces `old` (when `existed`): the
// old file's bits, or for a new name what the process would create.
mode_t replacement_mode(bool existed, const struct stat& old);
