/*
 * Finds where one line ends and the next begins by scanning forward from a given offset; a caller
 * walks a file by passing each span's `next` as the following `begin`. With no line end found, the
 * span runs to the end of the bytes.
 */
#include "gedcom/gedcom_lines.h"

namespace {

// The UTF-16 unit at `at` (at + 1 < size).
unsigned unit_at(std::string_view bytes, size_t at, LineUnits units) {
  unsigned first = static_cast<unsigned char>(bytes[at]);
  unsigned second = static_cast<unsigned char>(bytes[at + 1]);
  return units == LineUnits::utf16le ? first | second << 8u
                                     : second | first << 8u;
}

}  // namespace

LineSpan line_at(std::string_view bytes, size_t begin, LineUnits units) {
  LineSpan span{begin, bytes.size(), bytes.size()};
  if (units == LineUnits::bytes) {
    size_t end = bytes.find_first_of("\r\n", begin);
    if (end == std::string_view::npos) return span;
    span.end = end;
    span.next = end + 1;
    if (bytes[end] == '\r' && span.next < bytes.size() &&
        bytes[span.next] == '\n') {
      ++span.next;
    }
    return span;
  }
  // Stepping by whole units keeps U+010A, whose low byte is 0x0A, from passing for LF; `begin`
  // must lie on a unit boundary.
  for (size_t at = begin; at + 1 < bytes.size(); at += 2) {
    unsigned unit = unit_at(bytes, at, units);
    if (unit != '\r' && unit != '\n') continue;
    span.end = at;
    span.next = at + 2;
    if (unit == '\r' && span.next + 1 < bytes.size() &&
        unit_at(bytes, span.next, units) == '\n') {
      span.next += 2;
    }
    return span;
  }
  return span;
}
