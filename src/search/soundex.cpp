#include "search/soundex.h"

namespace {

char code_buffer[SOUNDEX_CODE_SIZE];

// The upper-case letter of `c`, or 0 when `c` is not one of A-Z, a-z.
char letter_of(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

}  // namespace

const char* soundex_code(const char* text) {
  code_buffer[0] = '\0';
  const char* p = text;
  while (*p != '\0' && letter_of(*p) == 0) ++p;
  if (*p == '\0') return code_buffer;
  char first = letter_of(*p);
  code_buffer[0] = first;
  int length = 1;
  char prev = SOUNDEX_DIGITS[first - 'A'];
  for (++p; *p != '\0' && length < 4; ++p) {
    char letter = letter_of(*p);
    if (letter == 0) continue;  // non-letters add nothing and keep prev
    char d = SOUNDEX_DIGITS[letter - 'A'];
    if (d != '0' && d != prev) code_buffer[length++] = d;
    prev = d;
  }
  while (length < 4) code_buffer[length++] = '0';
  code_buffer[length] = '\0';
  return code_buffer;
}
