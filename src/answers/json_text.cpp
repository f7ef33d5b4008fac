#include "answers/json_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gazetteer/number_text.h"
#include "texts/utf8_text.h"

namespace {

constexpr double SCALES[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

// The shortest decimal digits that read back as `value` (not zero, finite),
// and the power of ten of the first: value = 0.DIGITS * 10^(point).
void shortest_digits(double value, std::string* digits, int* point) {
  char text[40];
  for (int precision = 0; precision <= 16; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  const char* p = text;
  if (*p == '-') ++p;
  digits->clear();
  for (; *p != 'e'; ++p) {
    if (*p != '.') *digits += *p;
  }
  while (digits->size() > 1 && digits->back() == '0') digits->pop_back();
  *point = std::atoi(p + 1) + 1;
}

// Any finite value in the shortest form: plain digits for a point from -3
// to 15 places, otherwise with an exponent of at least two digits.
void append_shortest(std::string* out, double value) {
  std::string digits;
  int point = 0;
  shortest_digits(value, &digits, &point);
  if (std::signbit(value)) *out += '-';
  int count = static_cast<int>(digits.size());
  if (count <= point && point <= 15) {
    *out += digits;
    out->append(static_cast<size_t>(point - count), '0');
    *out += ".0";
  } else if (point > 0 && point <= 15) {
    out->append(digits, 0, static_cast<size_t>(point));
    *out += '.';
    out->append(digits, static_cast<size_t>(point));
  } else if (point > -4 && point <= 0) {
    *out += "0.";
    out->append(static_cast<size_t>(-point), '0');
    *out += digits;
  } else {
    *out += digits[0];
    if (count > 1) {
      *out += '.';
      out->append(digits, 1);
    }
    int exponent = point - 1;
    char text[16];
    std::snprintf(text, sizeof text, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    *out += text;
  }
}

// `text`, which is UTF-8, in double quotes with the quote, the backslash
// and the control characters escaped.
void append_escaped(std::string* out, std::string_view text) {
  static constexpr char HEX[] = "0123456789abcdef";
  *out += '"';
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') {
      // The plain run at once.
      size_t end = i + 1;
      while (end < text.size()) {
        unsigned char d = static_cast<unsigned char>(text[end]);
        if (d < 0x20 || d == '"' || d == '\\') break;
        ++end;
      }
      out->append(text, i, end - i);
      i = end;
      continue;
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
  double rounded = std::round(value * SCALES[places]) / SCALES[places];
  if (!std::isfinite(rounded)) {
    // JSON has no infinity; no value of an answer comes near it.
    *out += "null";
    return;
  }
  double magnitude = std::fabs(rounded);
  if (magnitude == 0 || (magnitude >= 1e-4 && magnitude < 1e9)) {
    // The rounded value's digits to `places` places are its shortest form
    // once the zeros after the last digit go (its tenths place stays).
    char text[64];
    char* end = write_fixed(text, rounded, places == 0 ? 1 : places, 0);
    while (end[-1] == '0' && end[-2] != '.') --end;
    out->append(text, static_cast<size_t>(end - text));
    return;
  }
  append_shortest(out, rounded);
}

void append_json_whole(std::string* out, int32_t value) {
  char text[16];
  char* end = write_whole_number(text, value, 0);
  out->append(text, static_cast<size_t>(end - text));
}
