#include "files/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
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

// Opens the name as it stands, as a program that knows no better would.
bool open_in_place(const std::string& path, WholeFile* out,
                   std::string* error) {
  out->file = std::fopen(path.c_str(), "w");
  return out->file != nullptr || failed(error, errno);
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
  if (!temporary.empty()) release_temp_file(nullptr);
}

bool open_whole_file(const std::string& path, const WholeFilePolicy& policy,
                     WholeFile* out, std::string* error) {
  bool followed = follow_links(path, &out->target);
  if (!followed || out->target.empty()) {
    int saved = followed ? ENOENT : errno;  // no file can take an empty name
    if (policy.not_regular_in_place) return open_in_place(path, out, error);
    return failed(error, saved);
  }
  struct stat old;
  bool existed = ::stat(out->target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) {
    if (policy.not_regular_in_place) return open_in_place(path, out, error);
    *error = "not a regular file";
    return false;
  }
  if (existed && is_shared(old) && policy.shared_in_place) {
    return open_in_place(path, out, error);
  }
  if (existed && policy.refuse_unwritable) {
    int probe = ::open(out->target.c_str(), O_WRONLY | O_CLOEXEC);
    if (probe < 0) return failed(error, errno);
    ::close(probe);
  }
  std::string temp = out->target + ".XXXXXX";
  int fd = create_temp_file(temp.data());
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
    return open_in_place(path, out, error);
  }
  return failed(error, errno);
}

bool finish_whole_file(WholeFile* out, std::string* error) {
  std::FILE* file = out->file;
  out->file = nullptr;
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
  if (!release_temp_file(out->target.c_str())) return failed(error, errno);
  return true;
}

bool replace_file(const std::string& path, const std::string& content,
                  std::string* error) {
  WholeFile out;
  if (!open_whole_file(path, WholeFilePolicy{}, &out, error)) return false;
  if (std::fwrite(content.data(), 1, content.size(), out.file) !=
      content.size()) {
    return failed(error, errno);  // `out` removes the temporary file
  }
  return finish_whole_file(&out, error);
}
