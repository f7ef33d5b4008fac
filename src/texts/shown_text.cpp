#include "texts/shown_text.h"

#include <cstdint>
#include <cstring>

#include "base/byte_words.h"

namespace {

// Whether none of the eight bytes of `word` needs a look: no C0 control, no
// DEL and no C2, which may begin a C1 control.
bool plain_word(uint64_t word) {
  return !has_byte_below(word, 0x20) && !has_byte(word, 0x7F) &&
         !has_byte(word, 0xC2);
}

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

bool starts_c1_control(const char* text, size_t length, size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < length &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

char* copy_shown(char* out, const char* text, size_t length, bool keep_tabs) {
  // Most texts need no change at all: eight bytes at a time while they do
  // not, byte by byte from the first word that may.
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word = load_word(text + i);
    if (!plain_word(word)) break;
    std::memcpy(out, &word, 8);
    out += 8;
  }
  for (; i < length; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (starts_c1_control(text, length, i)) {
      *out++ = '?';
      *out++ = '?';
      ++i;
    } else if (is_control(c) && !(keep_tabs && c == '\t')) {
      *out++ = '?';
    } else {
      *out++ = text[i];
    }
  }
  return out;
}

char* copy_shown_field(char* out, const char* field, size_t width) {
  const void* nul = std::memchr(field, '\0', width);
  size_t length =
      nul == nullptr
          ? width
          : static_cast<size_t>(static_cast<const char*>(nul) - field);
  out = copy_shown(out, field, length);
  if (length == width) return out;
  *out++ = '?';
  std::memset(out, ' ', width - length - 1);
  return out + (width - length - 1);
}

std::string shown_text(std::string_view text, bool keep_tabs) {
  std::string shown(text.size(), '\0');
  copy_shown(shown.data(), text.data(), text.size(), keep_tabs);
  return shown;
}
