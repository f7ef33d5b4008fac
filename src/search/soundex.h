// The Soundex code of a text: a letter and three digits, or the empty code
// for a text without letters.
#pragma once

// Digits of A to Z; the letters that Soundex leaves uncoded carry '0'.
constexpr const char* SOUNDEX_DIGITS = "01230120022455012623010202";
constexpr int SOUNDEX_CODE_SIZE = 5;  // four characters and the terminator

// Returns the code of `text` in the process-wide code buffer, which the next
// call overwrites.
const char* soundex_code(const char* text);
