/*
 * Reads a number from the start of a text and writes a number as padded text. Both parsers skip
 * blanks, take the longest prefix that their grammar allows and store `*value` and `*used` last,
 * so a refused text leaves both as they were. The writers get their digits from number_format.h
 * and add just the padding. Nothing is kept between calls.
 */
#include "base/number_text.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/number_format.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool only_blanks(const char* text) {
  for (; *text != '\0'; ++text) {
    if (!is_blank(*text)) return false;
  }
  return true;
}

bool parse_whole_number(const char* text, size_t length, int32_t* value,
                        size_t* used) {
  size_t i = 0;
  while (i < length && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= length || !is_digit(text[i])) return false;
  // One more than INT32_MAX, so that the digits of -2147483648 get through the loop before the
  // sign is applied; +2147483648 is refused after it. Stopping above LIMIT also keeps `v` far from
  // overflowing 64 bits.
  constexpr int64_t LIMIT = static_cast<int64_t>(INT32_MAX) + 1;
  int64_t v = 0;
  for (; i < length && is_digit(text[i]); ++i) {
    v = v * 10 + (text[i] - '0');
    if (v > LIMIT) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  *value = static_cast<int32_t>(v);
  if (used != nullptr) *used = i;
  return true;
}

bool parse_decimal_number(const char* text, double* value, size_t* used) {
  const char* p = text;
  while (is_blank(*p)) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  // Shared by both sides of the point: "3." and ".5" pass, "." does not.
  bool digits = false;
  while (is_digit(*p)) {
    ++p;
    digits = true;
  }
  if (*p == '.') {
    ++p;
    while (is_digit(*p)) {
      ++p;
      digits = true;
    }
  }
  if (!digits) return false;
  if (*p == 'e' || *p == 'E') {
    // `q` looks ahead, and `p` follows only when a digit is found: "1e+" is read as 1 with one
    // character used.
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (is_digit(*q)) {
      while (is_digit(*q)) ++q;
      p = q;
    }
  }
  // strtod sees only the text the grammar above accepted, and all of it: a
  // number from a command line may have any length.
  size_t len = static_cast<size_t>(p - start);
  char number[128];
  std::string long_number;
  const char* whole = number;
  // Up to 127 characters fit beside the terminator; longer ones go to the string.
  if (len < sizeof number) {
    std::memcpy(number, start, len);
    number[len] = '\0';
  } else {
    long_number.assign(start, len);
    whole = long_number.c_str();
  }
  *value = std::strtod(whole, nullptr);
  if (used != nullptr) *used = static_cast<size_t>(p - text);
  return true;
}

namespace {

// Writes `text` right-aligned in `width`, padding with spaces.
char* write_padded(char* out, std::string_view text, int width) {
  // A text wider than `width` gets no padding and is never cut.
  for (int pad = width - static_cast<int>(text.size()); pad > 0; --pad) {
    *out++ = ' ';
  }
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

}  // namespace

char* write_whole_number(char* out, int32_t value, int width) {
  return write_padded(out, whole_number(value).text(), width);
}

char* write_fixed(char* out, double value, int places, int width) {
  return write_padded(out, fixed_number(value, places).text(), width);
}

char* write_tenths(char* out, double value, int width) {
  return write_fixed(out, value, 1, width);
}
