// Console input: the line reader under every answer, the prompts for a whole
// number in a range and for a distance.
// All prompts and refusals go to standard output.
#pragma once

#include <cstdio>

#include "distance/units.h"
#include "search/matchers.h"

// A typed line and its NUL: the longest answer is the longest query.
constexpr int LINE_BUFFER_SIZE = MAX_QUERY_LENGTH + 1;

// Reads one line of at most LINE_BUFFER_SIZE - 1 characters into `buffer`
// (CR LF counts as one line feed; the line feed is dropped). Returns `buffer`,
// or null when the stream ended before any character, leaving `buffer` as it
// was. A longer line arrives in pieces over several calls.
char* input_line(std::FILE* stream, char* buffer);

// The same, returning the length of the line read (which may hold NUL
// bytes), or -1 at the end of the stream.
long input_line_length(std::FILE* stream, char* buffer);

// Reads one whole line, keeping at most `keep` characters in `buffer` (which
// holds keep + 1 bytes) and discarding the rest of the line. Returns null when
// the stream ended before any character.
char* input_whole_line(std::FILE* stream, char* buffer, int keep);

// Reads one answer from standard input: the first LINE_BUFFER_SIZE - 1
// characters of its line, the rest of the line discarded, so that a long
// answer's tail never becomes the next answer. Null at the end of input.
char* input_answer(char* buffer);

// Reads answers from standard input until one is a whole number from `low` to
// `high`, or 0, and returns it. At the end of input it returns 0 at once and
// sets `*ended` when `ended` is given.
int ask_choice(int low, int high, bool* ended = nullptr);

// Asks "What distance (unit)? : " and reads answers until one is a number
// of at least 0 in `unit` that is finite in kilometres; returns it in
// kilometres. 0 at the end of input.
double ask_distance(Unit unit);
