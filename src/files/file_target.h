// Where a file written by name ends up, for the writers that replace a file
// whole through a temporary file beside it: the end of its chain of symbolic
// links, and the permission bits the new file takes.
#pragma once

#include <sys/stat.h>

#include <string>

// Follows `path` through its symbolic links to the name that a new file is
// renamed to, so that the links keep pointing at it; a name that does not
// exist (also at the end of a dangling link) is where the new file goes.
// False, with errno set, when a link cannot be read or the chain is too long;
// and, with errno EACCES and the link's name in `refused_link`, at a link
// that the system's protected_symlinks rule forbids following: a link in a
// sticky folder that others may write, owned by neither this user nor the
// folder's owner (another user may have planted it there).
bool follow_links(const std::string& path, std::string* target,
                  std::string* refused_link = nullptr);

// The permission bits of a file that replaces `old` (when `existed`): the
// old file's bits, or for a new name what the process would create.
mode_t replacement_mode(bool existed, const struct stat& old);
