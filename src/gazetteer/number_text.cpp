#include "gazetteer/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

// Writes `digits` right-aligned in `width`, padding with spaces.
char* write_padded(char* out, const char* digits, size_t length, int width) {
  for (int pad = width - static_cast<int>(length); pad > 0; --pad) {
    *out++ = ' ';
  }
  std::memcpy(out, digits, length);
  return out + length;
}

// The decimal digits of `value` at the end of `buffer`; returns the first.
char* digits_of(uint64_t value, char* end) {
  char* p = end;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return p;
}

}  // namespace

char* write_whole_number(char* out, int32_t value, int width) {
  char buffer[16];
  char* end = buffer + sizeof buffer;
  bool negative = value < 0;
  uint64_t magnitude = negative
                           ? static_cast<uint64_t>(-static_cast<int64_t>(value))
                           : static_cast<uint64_t>(value);
  char* p = digits_of(magnitude, end);
  if (negative) *--p = '-';
  return write_padded(out, p, static_cast<size_t>(end - p), width);
}

char* write_fixed(char* out, double value, int places, int width) {
  static constexpr double SCALES[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  // The fast way is exact where the last place's rounding is clear: the
  // product below is within 1e-7 of the true one while it is under 1e9.
  double scaled =
      places >= 1 && places <= 6 ? std::fabs(value) * SCALES[places] : 1e9;
  if (scaled < 1e9) {
    double whole = std::floor(scaled);
    double rest = scaled - whole;
    if (std::fabs(rest - 0.5) > 1e-6) {
      uint64_t rounded = static_cast<uint64_t>(whole) + (rest > 0.5 ? 1 : 0);
      char buffer[32];
      char* end = buffer + sizeof buffer;
      for (int i = 0; i < places; ++i) {
        *--end = static_cast<char>('0' + rounded % 10);
        rounded /= 10;
      }
      *--end = '.';
      char* p = digits_of(rounded, end);
      // As printf does, a negative value keeps its sign even when it
      // rounds to zero.
      if (std::signbit(value)) *--p = '-';
      return write_padded(
          out, p, static_cast<size_t>(buffer + sizeof buffer - p), width);
    }
  }
  char text[400];
  int n = std::snprintf(text, sizeof text, "%*.*f", width, places, value);
  if (n < 0) return out;
  size_t length = static_cast<size_t>(n) < sizeof text ? static_cast<size_t>(n)
                                                       : sizeof text - 1;
  if (length > 32) length = 32;
  std::memcpy(out, text, length);
  return out + length;
}

char* write_tenths(char* out, double value, int width) {
  return write_fixed(out, value, 1, width);
}
