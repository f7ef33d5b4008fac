// File handling of the gazetteer tool: reading a whole file, and writing a
// file so that it appears complete or not at all, and the printable form of
// field texts for messages.
#pragma once

#include <string>

// Reads the whole file at `path` into `content`. On failure returns false
// with the reason in `error`.
bool read_whole_file(const std::string& path, std::string* content,
                     std::string* error);

// Writes `content` to a temporary file beside `path` and renames it over
// `path` once it is complete, so readers see the old file or the whole new
// one. On failure the temporary file is removed, `path` is untouched, and
// the reason is in `error`.
bool replace_file(const std::string& path, const std::string& content,
                  std::string* error);

// `text` with bytes outside printable ASCII written as \xNN, for messages.
std::string printable(const std::string& text);

// Index of the first NUL or control byte (below 32, or 127) of `text`, or -1.
long first_control_byte(const char* text, long length);
