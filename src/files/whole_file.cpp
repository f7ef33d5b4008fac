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

namespace {

bool failed(std::string* error, int error_number) {
  *error = std::strerror(error_number);
  return false;
}

// Opens for writing, without following a link and without waiting (a
// named pipe without a reader, a device), and only when it is a regular
// file; -1 with errno set otherwise (EINVAL when the name has become
// something else since it was looked at).
int open_regular(const FileTarget& target, int flags) {
  int fd = ::openat(target.folder, target.name.c_str(),
                    flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  int status = ::fcntl(fd, F_GETFL);
  if (status >= 0) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

// Opens the target as it stands, as a program that knows no better would;
// but an existing file is not emptied yet: what is written goes to memory,
// and finish_whole_file writes it over the old contents.
bool open_in_place(bool existed, WholeFile* out, std::string* error) {
  if (existed) {
    out->file = ::open_memstream(&out->memory, &out->memory_size);
    if (out->file != nullptr) out->in_place = true;
    return out->file != nullptr || failed(error, errno);
  }
  int fd = open_regular(out->target, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return failed(error, errno);
  out->file = ::fdopen(fd, "w");
  if (out->file == nullptr) {
    int saved = errno;
    ::close(fd);
    return failed(error, saved);
  }
  return true;
}

bool write_all_at(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done,
                         static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool read_all_at(int fd, std::string* content) {
  char batch[1 << 16];
  for (;;) {
    ssize_t n =
        ::pread(fd, batch, sizeof batch, static_cast<off_t>(content->size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    content->append(batch, static_cast<size_t>(n));
  }
}

// Writes `content` over the file at `target` in place. Its old contents
// are read first and, should the new ones not all be written (a full disk),
// written back, so that a failed write loses nothing.
bool rewrite_in_place(const FileTarget& target, const std::string& content,
                      std::string* error) {
  // A signal does not stop it between the new contents and the old.
  SignalsBlocked blocked;
  int fd = open_regular(target, O_RDWR);
  std::string old;
  bool kept = fd >= 0 && read_all_at(fd, &old);
  // A file that may be written and not read is written without that net.
  if (fd < 0) fd = open_regular(target, O_WRONLY);
  if (fd < 0) return failed(error, errno);
  bool written = write_all_at(fd, content) &&
                 ::ftruncate(fd, static_cast<off_t>(content.size())) == 0 &&
                 ::fsync(fd) == 0;
  int saved = written ? 0 : (errno != 0 ? errno : ENOSPC);
  if (!written && kept) {
    // The old contents go back where they were: their blocks are still
    // the file's, so this needs no room the disk has not got.
    // The write's own error is the one reported: these are best effort.
    if (write_all_at(fd, old) &&
        ::ftruncate(fd, static_cast<off_t>(old.size())) == 0) {
      ::fsync(fd);
    }
  }
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  return written || failed(error, saved);
}

// Whether others see the file under another name or own it.
bool is_shared(const struct stat& st) {
  return st.st_nlink != 1 || st.st_uid != ::geteuid();
}

// The new file takes, where the system allows it, the old one's owner and
// group; only a privileged process may give a file away.
void keep_owner(int fd, const struct stat& old) {
  if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
    // Neither owner nor group could be kept: the file stays the process's.
  }
}

}  // namespace

WholeFile::~WholeFile() {
  if (file == nullptr) return;
  std::fclose(file);
  std::free(memory);
  if (!temporary.empty()) release_temp_file(nullptr);
}

bool open_whole_file(const std::string& path, const WholeFilePolicy& policy,
                     WholeFile* out, std::string* error) {
  if (!find_file_target(path, &out->target, &out->refused_link)) {
    return failed(error, errno);
  }
  const FileTarget& target = out->target;
  struct stat old;
  bool existed = ::fstatat(target.folder, target.name.c_str(), &old,
                           AT_SYMLINK_NOFOLLOW) == 0;
  if (existed && !S_ISREG(old.st_mode)) {
    out->device_or_pipe =
        S_ISCHR(old.st_mode) || S_ISBLK(old.st_mode) || S_ISFIFO(old.st_mode);
    *error = "not a regular file";
    return false;
  }
  if (existed && policy.refuse_unwritable &&
      ::faccessat(target.folder, target.name.c_str(), W_OK, 0) != 0) {
    return failed(error, errno);
  }
  if (existed && is_shared(old) && policy.shared_in_place) {
    return open_in_place(true, out, error);
  }
  std::string temp;
  int fd = create_temp_file(target.folder, target.name, &temp);
  if (fd >= 0) {
    if (existed) keep_owner(fd, old);
    if (::fchmod(fd, replacement_mode(existed, old)) == 0 &&
        (out->file = ::fdopen(fd, "w")) != nullptr) {
      out->temporary = temp;
      return true;
    }
    int saved = errno;
    ::close(fd);
    release_temp_file(nullptr);
    errno = saved;
  }
  if (policy.in_place_without_temporary) {
    return open_in_place(existed, out, error);
  }
  return failed(error, errno);
}

bool finish_whole_file(WholeFile* out, std::string* error) {
  std::FILE* file = out->file;
  out->file = nullptr;
  if (out->in_place) {
    // The stream fails only when memory runs out; then the file is left
    // as it was.
    bool gathered = std::ferror(file) == 0;
    gathered = std::fclose(file) == 0 && gathered;
    std::string content = out->memory != nullptr
                              ? std::string(out->memory, out->memory_size)
                              : std::string();
    std::free(out->memory);
    out->memory = nullptr;
    if (!gathered) return failed(error, ENOMEM);
    return rewrite_in_place(out->target, content, error);
  }
  // errno of the first step that fails; a write that failed earlier shows
  // only in the stream's error mark, without its reason.
  int saved = std::ferror(file) != 0 ? EIO : 0;
  if (std::fflush(file) != 0 && saved == 0) saved = errno;
  if (!out->temporary.empty() && saved == 0 && ::fsync(::fileno(file)) != 0) {
    saved = errno;
  }
  if (std::fclose(file) != 0 && saved == 0) saved = errno;
  if (out->temporary.empty()) return saved == 0 || failed(error, saved);
  out->temporary.clear();
  if (saved != 0) {
    release_temp_file(nullptr);
    return failed(error, saved);
  }
  if (!release_temp_file(out->target.name.c_str())) {
    return failed(error, errno);
  }
  return true;
}

bool replace_file(const std::string& path, const std::string& content,
                  std::string* error, std::string* refused_link) {
  WholeFile out;
  WholeFilePolicy policy;
  policy.refuse_unwritable = true;
  if (!open_whole_file(path, policy, &out, error)) {
    if (refused_link != nullptr) *refused_link = out.refused_link;
    return false;
  }
  if (std::fwrite(content.data(), 1, content.size(), out.file) !=
      content.size()) {
    return failed(error, errno);  // `out` removes the temporary file
  }
  return finish_whole_file(&out, error);
}
