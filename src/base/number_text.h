// Numbers as text: read from the start of a text the way the formatted-input
// conversions read them (the one blank test and the one whole-number and
// decimal parsers of the program, its prompts and its record decoding), and
// written the way "%*d" and "%*.Nf" write them, through number_format.h.
#pragma once

#include <cstddef>
#include <cstdint>

// White space as the C library's isspace sees it in the "C" locale.
bool is_blank(char c);

// True when `text` holds nothing but blanks.
bool only_blanks(const char* text);

// Reads a decimal whole number as "%d" does: blanks, an optional sign, then
// digits up to the first other character. Looks at most at `length`
// characters and stops at a NUL. False when no digit follows the blanks and
// the sign, or when the number does not fit in a signed 32-bit integer;
// `*value` is then unchanged. `*used`, when given, receives the number of
// characters read, blanks and sign included.
bool parse_whole_number(const char* text, size_t length, int32_t* value,
                        size_t* used = nullptr);

// Reads a decimal number as "%lf" does, by the decimal grammar only (sign,
// digits with an optional point, an optional exponent): hexadecimal forms,
// "inf" and "nan" are not numbers. False when no number is there; `*value`
// is then unchanged. `*used`, when given, receives the number of characters
// read, blanks included.
bool parse_decimal_number(const char* text, double* value,
                          size_t* used = nullptr);

// Writes `value` as "%*d" does with `width`, without a terminator, and
// returns the end of what was written: at most 11 characters beyond the
// width's padding. `out` has room for max(width, 11) characters.
char* write_whole_number(char* out, int32_t value, int width);

// Writes `value` as "%*.*f" does with `width` and `places` (0 to 6), every
// digit of it however large, and returns the end of what was written. `out`
// has room for max(width, NUMBER_BUFFER_SIZE) characters (number_format.h).
char* write_fixed(char* out, double value, int places, int width);

// Writes `value` as "%*.1f" does with `width`; `out` has room for
// max(width, NUMBER_BUFFER_SIZE) characters.
char* write_tenths(char* out, double value, int width);
