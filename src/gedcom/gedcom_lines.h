// The lines of a GEDCOM file, found the same way by the reader and by the
// write-back: a line ends at LF, CR LF or CR, in one-byte units (UTF-8,
// ASCII, ANSI, ANSEL) or in the two-byte units of UTF-16.
#pragma once

#include <cstddef>
#include <string_view>

// The units a file's line ends are looked for in.
enum class LineUnits { bytes, utf16le, utf16be };

// One line of a file, as offsets into its bytes: its content is
// [begin, end), its line end [end, next); next == end for a last line with
// no line end.
struct LineSpan {
  size_t begin = 0;
  size_t end = 0;
  size_t next = 0;
};

// The line that starts at `begin` (< bytes.size()). A UTF-16 file's odd
// last byte belongs to its last line.
LineSpan line_at(std::string_view bytes, size_t begin, LineUnits units);
