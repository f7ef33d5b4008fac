// Files read whole into memory: only a regular file (or standard input where
// the caller allows "-"), so that a device, a folder or a named pipe is
// refused at once instead of read for ever; a text's lines are bounded.
#pragma once

#include <cstddef>
#include <string>

// What a read of a file gives.
struct FileInput {
  std::string content;
  std::string error;  // the reason, when the read failed
  // The number of the first line longer than the bound (from 1), when there
  // is one; nothing after its first bytes was read.
  long long_line = 0;
};

// Reads the regular file at `path` whole. A name that is not a regular file
// is refused with the error "not a regular file".
bool read_whole_file(const std::string& path, FileInput* input);

// Reads the text at `path` whole, or standard input, whatever it is, when
// `path` is "-". A line (up to LF) longer than `max_line` bytes ends the
// read as a failure with `long_line` set.
bool read_text_input(const std::string& path, size_t max_line,
                     FileInput* input);
