// Files read whole into memory: only a regular file (or standard input where
// the caller allows "-"), so that a device, a folder or a named pipe is
// refused at once instead of read for ever; a text's lines are bounded, and
// so is what standard input, which may never end, may give.
#pragma once

#include <cstddef>
#include <string>

// The most bytes read from standard input: 1 GB.
constexpr size_t STANDARD_INPUT_BYTES = 1000000000;

// What a read of a file gives.
struct FileInput {
  std::string content;
  std::string error;  // the reason, when the read failed
  // The number of the first line longer than the bound (from 1), when there
  // is one; nothing after its first bytes was read.
  long long_line = 0;
  // Standard input held more lines, or more bytes, than its bounds; nothing
  // after the first byte beyond them was read.
  bool too_many_lines = false;
  bool too_many_bytes = false;
};

// The bounds of a text read whole.
struct TextBounds {
  // The bytes of a line (up to LF); 0 for no bound.
  size_t max_line = 0;
  // For standard input only: the lines that hold more than spaces, tabs and
  // CR (0 for no bound), and the bytes.
  long max_input_lines = 0;
  size_t max_input_bytes = STANDARD_INPUT_BYTES;
};

// Reads the regular file at `path` whole. A name that is not a regular file
// is refused with the error "not a regular file".
bool read_whole_file(const std::string& path, FileInput* input);

// Reads the text at `path` whole, or standard input, whatever it is, when
// `path` is "-". A line (up to LF) longer than `bounds.max_line` bytes ends
// the read as a failure with `long_line` set; so do, on standard input, a
// line beyond its lines and a byte beyond its bytes, with `too_many_lines`
// or `too_many_bytes` set. The text's capacity grows with what is read, never
// beyond the bound on bytes.
bool read_text_input(const std::string& path, const TextBounds& bounds,
                     FileInput* input);
