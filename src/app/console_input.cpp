/*
 * Turns typed lines into checked answers. The two prompts flush standard output, read a line with
 * input_line, hand it to a parser and repeat until the value is acceptable or the input ends. Both
 * line readers take their characters from get_text_char, so CR LF and LF input look alike to them.
 * The unit of a typed distance comes from the shared settings.
 */
#include "app/console_input.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/settings.h"

namespace {

bool is_blank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool only_blanks(const char* text) {
  for (; *text != '\0'; ++text) {
    if (!is_blank(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

// The next character of a text stream, a CR LF pair read as one line feed.
int get_text_char(std::FILE* stream) {
  int c = std::getc(stream);
  if (c == '\r') {
    int after = std::getc(stream);
    if (after == '\n') return '\n';
    // Only a CR LF pair is joined: the character after a lone CR goes back to the stream and is
    // read next.
    if (after != EOF) std::ungetc(after, stream);
  }
  return c;
}

}  // namespace

char* input_line(std::FILE* stream, char* buffer) {
  int n = 0;
  bool any = false;
  while (n < LINE_BUFFER_SIZE - 1) {
    int c = get_text_char(stream);
    if (c == EOF) break;
    any = true;
    buffer[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  // Text that the end of the stream cuts off without a line feed still counts as a line.
  if (!any) return nullptr;
  buffer[n] = '\0';
  if (n > 0 && buffer[n - 1] == '\n') buffer[n - 1] = '\0';
  return buffer;
}

char* input_whole_line(std::FILE* stream, char* buffer, int keep) {
  int n = 0;
  int c = get_text_char(stream);
  if (c == EOF) return nullptr;
  for (; c != EOF && c != '\n'; c = get_text_char(stream)) {
    // Characters past the limit are read but not stored, so the next call starts on a new line:
    // with keep 3, "ABCDEF" gives "ABC".
    if (n < keep) buffer[n++] = static_cast<char>(c);
  }
  buffer[n] = '\0';
  return buffer;
}

bool parse_whole_number(const char* text, int* value) {
  const char* p = text;
  while (is_blank(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') {
    negative = *p == '-';
    ++p;
  }
  if (!is_digit(*p)) return false;
  long long v = 0;
  for (; is_digit(*p); ++p) {
    v = v * 10 + (*p - '0');
    // One more than INT_MAX may pass here because the sign is applied later: 2147483648 is refused
    // below, but -2147483648 fits. Leaving at once also keeps v from overflowing on a long run of
    // digits.
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v > INT_MAX || v < INT_MIN) return false;
  *value = static_cast<int>(v);
  return true;
}

bool parse_decimal_number(const char* text, double* value) {
  const char* p = text;
  while (is_blank(static_cast<unsigned char>(*p))) ++p;
  const char* start = p;
  if (*p == '+' || *p == '-') ++p;
  bool digits = false;
  while (is_digit(*p)) {
    ++p;
    digits = true;
  }
  if (*p == '.') {
    ++p;
    while (is_digit(*p)) {
      ++p;
      digits = true;
    }
  }
  if (!digits) return false;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    // The exponent is taken only when a digit follows: "5e2" is read as 500, but "5e+" as 5.
    if (is_digit(*q)) {
      while (is_digit(*q)) ++q;
      p = q;
    }
  }
  // strtod sees only the text the grammar above accepted, so hexadecimal
  // forms, "inf" and "nan" are never taken for numbers.
  char number[LINE_BUFFER_SIZE];
  size_t len = static_cast<size_t>(p - start);
  if (len >= sizeof number) len = sizeof number - 1;
  std::memcpy(number, start, len);
  number[len] = '\0';
  *value = std::strtod(number, nullptr);
  return true;
}

int ask_choice(int low, int high, bool* ended) {
  char line[LINE_BUFFER_SIZE];
  for (;;) {
    std::fflush(stdout);
    if (input_line(stdin, line) == nullptr) {
      if (ended != nullptr) *ended = true;
      return 0;
    }
    int value = 0;
    // 0 passes whatever `low` is; a blank line does not parse and is asked again.
    if (parse_whole_number(line, &value) &&
        (value == 0 || (value >= low && value <= high))) {
      return value;
    }
    std::printf("Must be in the range %d to %d; ", low, high);
    std::printf("please try again (0 to end) : ");
  }
}

double ask_distance() {
  char line[LINE_BUFFER_SIZE];
  double distance = 0;
  std::printf("What distance (%s)? : ", unit_label());
  for (;;) {
    std::fflush(stdout);
    if (input_line(stdin, line) == nullptr) return 0;
    bool read = parse_decimal_number(line, &distance);
    // An empty line at the first prompt gives 0, the starting value of distance. The finite check
    // refuses a number too large for a double, such as 1e999.
    if ((read || only_blanks(line)) && std::isfinite(distance) &&
        distance >= 0) {
      break;
    }
    std::printf("Invalid numerical input;");
    std::printf(" please try again (0 to exit) : ");
  }
  if (settings.distance_units == UNITS_MILES) distance /= KM_TO_MILES;
  return distance;
}

void upcase(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 32);
  }
}
