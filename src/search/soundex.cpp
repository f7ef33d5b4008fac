/*
 * Codes a text by Soundex, or checks a text against a given code without building its own. Both
 * walk the letters by the same rule, so a change to one must be made in the other.
 */
#include "search/soundex.h"

char soundex_letter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return c;
  return 0;
}

SoundexCode soundex_code(const char* text) {
  SoundexCode code = {};
  const char* p = text;
  while (*p != '\0' && soundex_letter(*p) == 0) ++p;
  if (*p == '\0') return code;
  char first = soundex_letter(*p);
  code.text[0] = first;
  int length = 1;
  // The first letter's digit counts as already written: in PFISTER the F, also 1, adds nothing,
  // giving P236.
  char prev = SOUNDEX_DIGITS[first - 'A'];
  for (++p; *p != '\0' && length < 4; ++p) {
    char letter = soundex_letter(*p);
    if (letter == 0) continue;  // non-letters add nothing and keep prev
    char d = SOUNDEX_DIGITS[letter - 'A'];
    if (d != '0' && d != prev) code.text[length++] = d;
    // Set for '0' too, so the W in BWB lets the second B write its 1.
    prev = d;
  }
  while (length < 4) code.text[length++] = '0';
  code.text[length] = '\0';
  return code;
}

bool soundex_code_is(const char* text, int length, const SoundexCode& code) {
  int i = 0;
  while (i < length && text[i] != '\0' && soundex_letter(text[i]) == 0) ++i;
  if (i >= length || text[i] == '\0') return code.text[0] == '\0';
  char first = soundex_letter(text[i]);
  if (code.text[0] != first) return false;
  int produced = 1;
  char prev = SOUNDEX_DIGITS[first - 'A'];
  for (++i; i < length && text[i] != '\0' && produced < 4; ++i) {
    char letter = soundex_letter(text[i]);
    if (letter == 0) continue;
    char d = SOUNDEX_DIGITS[letter - 'A'];
    if (d != '0' && d != prev) {
      if (code.text[produced] != d) return false;
      ++produced;
    }
    prev = d;
  }
  // A text that ran out early needs zeros in the remaining places, as LEE does with L000.
  for (; produced < 4; ++produced) {
    if (code.text[produced] != '0') return false;
  }
  return true;
}
