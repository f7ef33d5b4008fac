// Numbers written as text through one checked conversion: each form is made
// by std::to_chars in a buffer of its own and its result is looked at, so that
// a writer gets exactly the characters that were formatted, never the rest
// of the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The most decimal places that a fixed form is written with.
constexpr int MAX_PLACES = 17;

// Room for every form below: a double in fixed form has up to 309 digits
// before its point, then the point and the places, and maybe a sign.
constexpr size_t NUMBER_BUFFER_SIZE = 1 + 309 + 1 + MAX_PLACES;

// A number as text: the first `size` characters of `chars`, and only those.
struct NumberText {
  char chars[NUMBER_BUFFER_SIZE];
  size_t size = 0;
  std::string_view text() const { return {chars, size}; }
};

// `value` as "%.*f" writes it with `places` (0 to MAX_PLACES, others held to
// that range): the exact binary value rounded to that place as the C library
// rounds it, halves to even; a minus sign on a negative value that rounds to
// zero; "inf", "-inf", "nan" or "-nan" for a value that is not finite. Fast
// where the rounding is clear, for long tables.
NumberText fixed_number(double value, int places);

// `value` with at most `places` decimals, for texts that people read and
// attributes: fixed_number without the zeros after its last digit, without a
// point that no digit follows, and without the sign of a value that rounds to
// zero ("2.5", "10", "0").
NumberText trimmed_number(double value, int places);

// `value` as "%lld" writes it.
NumberText whole_number(int64_t value);

// The shortest decimal digits that read back exactly as a finite `value`,
// and where their point goes: |value| = 0.DIGITS times 10 to the `point`
// (zero is the digit 0 with point 1).
struct ShortestDigits {
  NumberText digits;
  int point = 0;
  bool negative = false;
};

// False, with no digits, when `value` is not finite.
bool shortest_digits(double value, ShortestDigits* shortest);
