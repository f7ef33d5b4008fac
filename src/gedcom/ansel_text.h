// ANSEL, the character set of older GEDCOM files, read into UTF-8 through a
// table of its own (no common library converts it). Its combining
// diacritics come before the letter they sit on; Unicode's come after it,
// so each run of them is moved behind the next character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// True when `byte` (0xE0 to 0xFE) is one of ANSEL's combining diacritics.
bool is_ansel_combining(unsigned char byte);

// Appends `bytes` in UTF-8 to `utf8`, in decomposed form (letter, then its
// marks). False, with the offset of the first byte that ANSEL does not
// define (a byte from 0x80 to 0xA0, say) in `bad`, when there is one.
bool ansel_to_utf8(std::string_view bytes, std::string* utf8, size_t* bad);

// True when ANSEL defines `byte` (every byte below 0x80 but NUL, and most
// of those from 0xA1 up).
bool is_ansel_byte(unsigned char byte);
