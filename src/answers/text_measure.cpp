#include "answers/text_measure.h"

#include <array>
#include <cstring>

namespace {

constexpr double BOLD = 1.12;  // bold letters are this much wider

// Widths in ems, a little above those of the common sans-serif faces.
double letter_width(unsigned char c) {
  if (c >= 'A' && c <= 'Z') {
    if (c == 'W') return 1.0;
    if (c == 'M') return 0.9;
    if (c == 'I') return 0.32;
    if (c == 'J') return 0.55;
    return 0.8;
  }
  if (c >= 'a' && c <= 'z') {
    if (std::strchr("ijlt", c) != nullptr) return 0.32;
    if (std::strchr("mw", c) != nullptr) return 0.9;
    return 0.6;
  }
  if (c >= '0' && c <= '9') return 0.64;
  if (c == ' ') return 0.32;
  if (std::strchr(".,:;'!|", c) != nullptr) return 0.32;
  if (std::strchr("()[]-", c) != nullptr) return 0.4;
  return 0.9;  // other signs, and any letter beyond ASCII
}

}  // namespace

double text_width(const std::string& text, double size, bool bold) {
  // The widths of all bytes, worked out once.
  static const auto WIDTHS = [] {
    std::array<double, 256> widths{};
    for (size_t c = 0; c < widths.size(); ++c) {
      // A continuation byte of UTF-8 adds nothing to its character.
      widths[c] =
          (c & 0xC0) == 0x80 ? 0 : letter_width(static_cast<unsigned char>(c));
    }
    return widths;
  }();
  double ems = 0;
  for (char byte : text) ems += WIDTHS[static_cast<unsigned char>(byte)];
  return ems * size * (bold ? BOLD : 1.0);
}

MapBox text_box(double x, double y, double size, TextAnchor anchor,
                const std::string& text, bool bold) {
  double width = text_width(text, size, bold);
  double left = anchor == TextAnchor::start    ? x
                : anchor == TextAnchor::middle ? x - width / 2
                                               : x - width;
  return {left, y - size * 0.8, left + width, y + size * 0.25};
}

const char* anchor_name(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::start:
      return "start";
    case TextAnchor::middle:
      return "middle";
    case TextAnchor::end:
      return "end";
  }
  return "start";
}
