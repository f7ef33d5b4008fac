// Whole files: reading one into memory, and writing one so that it appears
// complete or not at all, through a temporary file beside it that is renamed
// over the old one.
#pragma once

#include <string>

// Reads the whole file at `path` into `content`. On failure returns false
// with the reason in `error`.
bool read_whole_file(const std::string& path, std::string* content,
                     std::string* error);

enum class OutputRefusal {
  NONE,
  NOT_REGULAR,  // a device, a directory, a pipe ...: never to be replaced
  IS_INPUT,     // the same file (device and inode) as the input
};

// Whether a file may be written at `out_path` for the input at `in_path`;
// both are followed through symbolic links.
OutputRefusal refuse_output(const std::string& out_path,
                            const std::string& in_path);

// Writes `content` to a temporary file and renames it over `path` once it
// is complete, so readers see the old file or the whole new one. When `path`
// is a symbolic link the file it leads to is replaced (the temporary file
// goes beside it) and the link is kept. An existing file's permission bits
// are kept. On failure, or when SIGINT, SIGHUP or SIGTERM ends the process
// meanwhile, the temporary file is removed, `path` is untouched, and the
// reason is in `error`.
bool replace_file(const std::string& path, const std::string& content,
                  std::string* error);
