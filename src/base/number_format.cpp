#include "base/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

// Keeps what `result` says was written into `number`, or nothing when the
// conversion did not fit: never the rest of the buffer.
void keep(NumberText* number, std::to_chars_result result) {
  number->size = result.ec == std::errc()
                     ? static_cast<size_t>(result.ptr - number->chars)
                     : 0;
}

// The decimal digits of `value` ending at `end`; returns the first.
char* digits_of(uint64_t value, char* end) {
  char* p = end;
  do {
    *--p = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return p;
}

// The fixed form of the values that long tables and answers are mostly made
// of, without the general conversion: exact where the last place's rounding
// is clear, as the product below is within 1e-7 of the true one while it is
// under 1e9. False for the others.
bool clear_fixed(double value, int places, NumberText* number) {
  static constexpr double SCALES[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
  if (places < 1 || places > 6) return false;
  double scaled = std::fabs(value) * SCALES[places];
  if (!(scaled < 1e9)) return false;
  double whole = std::floor(scaled);
  double rest = scaled - whole;
  if (std::fabs(rest - 0.5) <= 1e-6) return false;
  uint64_t rounded = static_cast<uint64_t>(whole) + (rest > 0.5 ? 1 : 0);
  char buffer[32];
  char* end = buffer + sizeof buffer;
  for (int i = 0; i < places; ++i) {
    *--end = static_cast<char>('0' + rounded % 10);
    rounded /= 10;
  }
  *--end = '.';
  char* p = digits_of(rounded, end);
  // As printf does, a negative value keeps its sign even when it rounds to
  // zero.
  if (std::signbit(value)) *--p = '-';
  number->size = static_cast<size_t>(buffer + sizeof buffer - p);
  std::memcpy(number->chars, p, number->size);
  return true;
}

}  // namespace

NumberText fixed_number(double value, int places) {
  NumberText number;
  places = std::clamp(places, 0, MAX_PLACES);
  if (clear_fixed(value, places, &number)) return number;
  keep(&number, std::to_chars(number.chars, number.chars + NUMBER_BUFFER_SIZE,
                              value, std::chars_format::fixed, places));
  return number;
}

NumberText trimmed_number(double value, int places) {
  NumberText number = fixed_number(value, places);
  std::string_view text = number.text();
  if (text.find('.') != std::string_view::npos) {
    while (text.back() == '0') text.remove_suffix(1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  if (text == "-0") {
    number.chars[0] = '0';
    number.size = 1;
    return number;
  }
  number.size = text.size();
  return number;
}

NumberText whole_number(int64_t value) {
  NumberText number;
  keep(&number,
       std::to_chars(number.chars, number.chars + NUMBER_BUFFER_SIZE, value));
  return number;
}

bool shortest_digits(double value, ShortestDigits* shortest) {
  *shortest = {};
  if (!std::isfinite(value)) return false;
  // The shortest scientific form, "-d.ddde+XX", taken apart.
  NumberText form;
  keep(&form, std::to_chars(form.chars, form.chars + NUMBER_BUFFER_SIZE, value,
                            std::chars_format::scientific));
  std::string_view text = form.text();
  size_t e = text.find('e');
  if (e == std::string_view::npos) return false;
  int exponent = 0;
  const char* after = text.data() + e + 1;
  if (*after == '+') ++after;
  if (std::from_chars(after, text.data() + text.size(), exponent).ec !=
      std::errc()) {
    return false;
  }
  shortest->negative = text[0] == '-';
  NumberText& digits = shortest->digits;
  for (size_t i = shortest->negative ? 1 : 0; i < e; ++i) {
    if (text[i] != '.') digits.chars[digits.size++] = text[i];
  }
  shortest->point = exponent + 1;
  return true;
}
