// The Soundex code of a text: a letter and three digits, or the empty code
// for a text without letters.
#pragma once

// Digits of A to Z; the letters that Soundex leaves uncoded carry '0'.
constexpr const char* SOUNDEX_DIGITS = "01230120022455012623010202";
constexpr int SOUNDEX_CODE_SIZE = 5;  // four characters and the terminator

struct SoundexCode {
  char text[SOUNDEX_CODE_SIZE];  // empty, or a letter and three digits
};

SoundexCode soundex_code(const char* text);

// Whether the text of at most `length` bytes (ending early at a NUL) has
// `code` as its Soundex code. Gives up at the first character of its code
// that differs, without producing the rest.
bool soundex_code_is(const char* text, int length, const SoundexCode& code);

// The upper-case letter of `c`, or 0 when `c` is not one of A-Z, a-z.
char soundex_letter(char c);
