/*
 * Reads console and file text line by line, and asks the user for menu choices and distances until
 * an answer is usable. Both questions take each answer through input_answer, which drops the
 * excess of an overlong line so that it can't pass for the next answer.
 */
#include "console/input.h"

#include <cmath>
#include <cstdint>

#include "base/number_text.h"
#include "console/standard_streams.h"
#include "texts/heading_text.h"

namespace {

int get_byte(std::FILE* stream) {
  return stream == stdin ? standard_input_byte() : std::getc(stream);
}

// The next character of a text stream, a CR LF pair read as one line feed.
int get_text_char(std::FILE* stream) {
  int c = get_byte(stream);
  if (c == '\r') {
    int after = get_byte(stream);
    if (after == '\n') return '\n';
    if (after != EOF) std::ungetc(after, stream);
  }
  return c;
}

}  // namespace

// The buffer must hold LINE_BUFFER_SIZE bytes. A blank line gives 0 and only the end of input
// gives -1; a longer line is returned in pieces, the rest by the next calls.
long input_line_length(std::FILE* stream, char* buffer) {
  int n = 0;
  bool any = false;
  while (n < LINE_BUFFER_SIZE - 1) {
    int c = get_text_char(stream);
    if (c == EOF) break;
    any = true;
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (!any) return -1;
  if (n > 0 && buffer[n - 1] == '\n') --n;
  buffer[n] = '\0';
  return n;
}

char* input_line(std::FILE* stream, char* buffer) {
  return input_line_length(stream, buffer) < 0 ? nullptr : buffer;
}

// Needs keep + 1 bytes in the buffer, the last for the terminator.
char* input_whole_line(std::FILE* stream, char* buffer, int keep) {
  int n = 0;
  int c = get_text_char(stream);
  if (c == EOF) return nullptr;
  for (; c != EOF && c != '\n'; c = get_text_char(stream)) {
    if (n < keep) buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  return buffer;
}

char* input_answer(char* buffer) {
  return input_whole_line(stdin, buffer, LINE_BUFFER_SIZE - 1);
}

// The caller prints the first prompt. Zero is accepted even when low is above it, and is also the
// result at end of input; `ended` tells these apart but is only ever set to true, so the caller
// must clear it first.
int ask_choice(int low, int high, bool* ended) {
  char line[LINE_BUFFER_SIZE];
  for (;;) {
    std::fflush(stdout);
    if (input_answer(line) == nullptr) {
      if (ended != nullptr) *ended = true;
      return 0;
    }
    int32_t value = 0;
    if (parse_whole_number(line, sizeof line, &value) &&
        (value == 0 || (value >= low && value <= high))) {
      return value;
    }
    std::printf("Must be in the range %d to %d; ", low, high);
    std::printf("please try again (0 to end) : ");
  }
}

double ask_distance(Unit unit) {
  char line[LINE_BUFFER_SIZE];
  double distance = 0;
  std::printf("What distance (%s)? : ", unit_label(unit));
  for (;;) {
    std::fflush(stdout);
    if (input_answer(line) == nullptr) return 0;
    bool read = parse_decimal_number(line, &distance);
    // A finite number can still overflow on its way to kilometres.
    if ((read || only_blanks(line)) && distance >= 0 &&
        std::isfinite(units_to_km(distance, unit))) {
      break;
    }
    std::printf("Invalid numerical input;");
    std::printf(" please try again (0 to exit) : ");
  }
  return units_to_km(distance, unit);
}
