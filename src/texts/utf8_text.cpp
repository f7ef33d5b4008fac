/*
 * Copies a text while replacing what a format cannot hold. One loop serves three formats: it
 * decodes the sequence at the current position, writes U+FFFD for a byte that begins none, and
 * puts each decoded code point to the format's own rule. The public functions differ only in the
 * rule they pass.
 */
#include "texts/utf8_text.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::string_view REPLACEMENT = "\xEF\xBF\xBD";

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The characters that each format replaces besides the bytes outside UTF-8.
enum class Refused { none, controls_but_line_ends, xml };

bool control(uint32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

bool refuses(Refused refused, uint32_t code) {
  switch (refused) {
    case Refused::none:
      return false;
    case Refused::controls_but_line_ends:
      return control(code) && code != '\t' && code != '\n' && code != '\r';
    case Refused::xml:
      return control(code) || code == 0xFFFE || code == 0xFFFF;
  }
  return false;
}

std::string sanitized(std::string_view text, Refused refused) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t code = 0;
    size_t length = sequence_at(text, i, &code);
    if (length == 0) {
      out += REPLACEMENT;
      // Passes over one byte only, so that the next is tried as a lead itself: in C9 54 the T
      // survives, and a cut-short E2 82 gives two replacements.
      ++i;
    } else {
      if (refuses(refused, code)) {
        out += REPLACEMENT;
      } else {
        out.append(text.substr(i, length));
      }
      i += length;
    }
  }
  return out;
}

}  // namespace

// Needs `i` below text.size(), as the lead is read before any length is checked.
size_t sequence_at(std::string_view text, size_t i, uint32_t* code) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  unsigned char lead = byte(0);
  size_t left = text.size() - i;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  }
  size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong forms
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  // The length is tested first, or byte(1) could read past the end.
  if (left < length || byte(1) < low || byte(1) > high) return 0;
  // Keeps the lead's payload bits: for E2 82 AC the mask is 0x0F and leaves 2, then the loop makes
  // 0x82 and 0x20AC.
  uint32_t value = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if (!continuation(byte(k))) return 0;
    value = (value << 6) | (byte(k) & 0x3F);
  }
  *code = value;
  return length;
}

std::string utf8_text(std::string_view text) {
  return sanitized(text, Refused::none);
}

std::string csv_text(std::string_view text) {
  return sanitized(text, Refused::controls_but_line_ends);
}

std::string xml_text(std::string_view text) {
  return sanitized(text, Refused::xml);
}
