#include "answers/json_text.h"

#include <cmath>
#include <cstdlib>

#include "base/number_format.h"
#include "texts/shown_text.h"
#include "texts/utf8_text.h"

namespace {

constexpr double SCALES[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

void append_text(std::string* out, const NumberText& number) {
  out->append(number.text());
}

// Any finite value in the shortest form that reads back exactly: plain
// digits for a point from -3 to 15 places, otherwise with an exponent of at
// least two digits.
void append_shortest(std::string* out, double value) {
  ShortestDigits shortest;
  if (!shortest_digits(value, &shortest)) {
    *out += "null";
    return;
  }
  std::string_view digits = shortest.digits.text();
  const int point = shortest.point;
  if (shortest.negative) *out += '-';
  int count = static_cast<int>(digits.size());
  if (count <= point && point <= 15) {
    *out += digits;
    out->append(static_cast<size_t>(point - count), '0');
    *out += ".0";
  } else if (point > 0 && point <= 15) {
    out->append(digits.substr(0, static_cast<size_t>(point)));
    *out += '.';
    out->append(digits.substr(static_cast<size_t>(point)));
  } else if (point > -4 && point <= 0) {
    *out += "0.";
    out->append(static_cast<size_t>(-point), '0');
    *out += digits;
  } else {
    *out += digits[0];
    if (count > 1) {
      *out += '.';
      out->append(digits.substr(1));
    }
    int exponent = point - 1;
    *out += exponent < 0 ? "e-" : "e+";
    if (std::abs(exponent) < 10) *out += '0';
    append_text(out, whole_number(std::abs(exponent)));
  }
}

// Whether the byte at `text[i]` can be written as it is: not the quote, the
// backslash, a C0 control or DEL, nor the start of a C1 control (C2 80 to
// C2 9F), which a terminal obeys as it does the C0 controls.
bool plain_at(std::string_view text, size_t i) {
  unsigned char c = static_cast<unsigned char>(text[i]);
  if (c < 0x20 || c == '"' || c == '\\' || c == 0x7F) return false;
  return !starts_c1_control(text.data(), text.size(), i);
}

// `text`, which is UTF-8, in double quotes with the quote, the backslash
// and the control characters escaped.
void append_escaped(std::string* out, std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  *out += '"';
  size_t i = 0;
  while (i < text.size()) {
    if (plain_at(text, i)) {
      // The plain run at once.
      size_t end = i + 1;
      while (end < text.size() && plain_at(text, end)) ++end;
      out->append(text, i, end - i);
      i = end;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xC2) {
      // A C1 control, U+0080 to U+009F, by its code point.
      c = static_cast<unsigned char>(text[++i]);
    }
    switch (c) {
      case '"':
        *out += "\\\"";
        break;
      case '\\':
        *out += "\\\\";
        break;
      case '\b':
        *out += "\\b";
        break;
      case '\f':
        *out += "\\f";
        break;
      case '\n':
        *out += "\\n";
        break;
      case '\r':
        *out += "\\r";
        break;
      case '\t':
        *out += "\\t";
        break;
      default:
        *out += "\\u00";
        *out += HEX[c >> 4];
        *out += HEX[c & 15];
        break;
    }
    ++i;
  }
  *out += '"';
}

}  // namespace

void append_json_string(std::string* out, std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      append_escaped(out, utf8_text(text));
      return;
    }
  }
  append_escaped(out, text);
}

void append_json_number(std::string* out, double value, int places) {
  if (places < 0) places = 0;
  if (places > 6) places = 6;
  // A value that large has no places to round, and its product would
  // overflow.
  double rounded = std::fabs(value) < 1e15
                       ? std::round(value * SCALES[places]) / SCALES[places]
                       : value;
  if (!std::isfinite(rounded)) {
    // JSON has no infinity and no NaN.
    *out += "null";
    return;
  }
  double magnitude = std::fabs(rounded);
  if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e9)) {
    // The rounded value's digits to `places` places are its shortest form
    // once the zeros after the last digit go (its tenths place stays).
    NumberText number = fixed_number(rounded, places == 0 ? 1 : places);
    std::string_view text = number.text();
    while (text.size() > 2 && text.back() == '0' &&
           text[text.size() - 2] != '.') {
      text.remove_suffix(1);
    }
    out->append(text);
    return;
  }
  append_shortest(out, rounded);
}

void append_json_shortest(std::string* out, double value) {
  append_shortest(out, value);
}

void append_json_whole(std::string* out, int64_t value) {
  append_text(out, whole_number(value));
}
