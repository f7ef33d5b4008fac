// Whole files: reading one into memory, and writing one so that it appears
// complete or not at all, through a temporary file beside it that is synced
// and renamed over the old one (and removed on failure or on a signal).
#pragma once

#include <cstdio>
#include <string>

#include "files/file_target.h"

enum class OutputRefusal {
  NONE,
  NOT_REGULAR,  // a device, a directory, a pipe ...: never to be replaced
  IS_INPUT,     // the same file (device and inode) as the input
};

// Whether a file may be written at `out_path` for the input at `in_path`;
// both are followed through symbolic links.
OutputRefusal refuse_output(const std::string& out_path,
                            const std::string& in_path);

// What a writer does where the two ways of writing differ. With every field
// false, a name that cannot be replaced whole is refused. A name that is
// not a regular file (a device, a named pipe, a folder) is refused by
// every policy: the open of a named pipe without a reader, or of some
// devices, would wait for ever.
struct WholeFilePolicy {
  // A file with other hard links, or another owner's, is written as it
  // stands, so that the links and the owner stay; else it is replaced
  // (the other links keep the old file, the owner is kept where allowed).
  bool shared_in_place = false;
  // Where no temporary file can be made beside the target (a folder that
  // cannot be written), the name is written as it stands.
  bool in_place_without_temporary = false;
  // An existing file that this user may not write (access(W_OK): root may
  // write any) is refused, as writing it as it stands would be.
  bool refuse_unwritable = false;
};

// A file being written whole. Until `finish_whole_file`, `file` is a
// temporary file beside the target, named `temporary` in its folder; or, as
// the policy allows, when `temporary` is empty, a new file made under the
// target's name or, for an existing regular file written in place, a
// stream into memory, so that the old contents can be put back should the
// new ones not be written whole.
struct WholeFile {
  std::FILE* file = nullptr;
  std::string temporary;
  FileTarget target;
  bool in_place = false;  // the regular file written in place from memory
  char* memory = nullptr;
  size_t memory_size = 0;
  // The symbolic link that was refused (see find_file_target), when one was.
  std::string refused_link;
  // The name is a device or a named pipe, refused as not a regular file.
  bool device_or_pipe = false;

  WholeFile() = default;
  // A file not finished is abandoned: the temporary file is removed.
  ~WholeFile();
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;
};

// Opens `path` to be written whole. When `path` goes through symbolic
// links the file they lead to is replaced (the temporary file goes beside
// it) and the links are kept, unless one of them is a link that the
// system's protected_symlinks rule would not follow: then nothing is opened
// and the link is named in `refused_link`; the new file takes an existing
// file's permission bits, or for a new name what the process would create.
// Nothing is opened in a way that waits. On failure returns false with the
// reason in `error`. While the temporary file exists, the signals that end
// the process remove it (see files/temp_file.h).
bool open_whole_file(const std::string& path, const WholeFilePolicy& policy,
                     WholeFile* out, std::string* error);

// Ends the writing: a temporary file is flushed, synced and renamed to the
// target; a file written as it stands is flushed and closed; a regular file
// written in place gets the new contents from memory, and its old contents
// back if they cannot all be written. False, with the reason in `error` and
// any temporary file removed (the target untouched), when any write failed.
bool finish_whole_file(WholeFile* out, std::string* error);

// Writes `content` whole to `path`, refusing what is not a regular file or
// may not be written, and replacing a file with other links or another
// owner: the gazetteer tool's way. On failure `path` is untouched and the
// reason is in `error`; a link refused as open_whole_file says is named in
// `refused_link`.
bool replace_file(const std::string& path, const std::string& content,
                  std::string* error, std::string* refused_link = nullptr);
