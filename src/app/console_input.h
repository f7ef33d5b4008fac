// Console input: the line reader under every answer, the prompts for a whole
// number in a range and for a distance, and the upper-casing of typed text.
// All prompts and refusals go to standard output.
#pragma once

#include <cstdio>

constexpr int LINE_BUFFER_SIZE = 100;

// Reads one line of at most LINE_BUFFER_SIZE - 1 characters into `buffer`
// (CR LF counts as one line feed; the line feed is dropped). Returns `buffer`,
// or null when the stream ended before any character, leaving `buffer` as it
// was. A longer line arrives in pieces over several calls.
char* input_line(std::FILE* stream, char* buffer);

// Reads one whole line, keeping at most `keep` characters in `buffer` (which
// holds keep + 1 bytes) and discarding the rest of the line. Returns null when
// the stream ended before any character.
char* input_whole_line(std::FILE* stream, char* buffer, int keep);

// Reads answers from standard input until one is a whole number from `low` to
// `high`, or 0, and returns it. At the end of input it returns 0 at once and
// sets `*ended` when `ended` is given.
int ask_choice(int low, int high, bool* ended = nullptr);

// Asks "What distance (unit)? : " and reads answers until one is a finite
// number of at least 0; returns it in kilometres. 0 at the end of input.
double ask_distance();

// Upper-cases a to z in place; every other byte stays.
void upcase(char* text);

// Reads a decimal whole number from the start of `text` as "%d" does (blanks,
// an optional sign, digits; the rest ignored). False when no digit is there or
// the number does not fit in a signed 32-bit integer.
bool parse_whole_number(const char* text, int* value);

// Reads a decimal number from the start of `text` as "%lf" does. False when no
// number is there; `*value` is then unchanged.
bool parse_decimal_number(const char* text, double* value);
