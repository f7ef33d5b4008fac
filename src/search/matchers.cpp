/*
 * Compares stored, space-padded names with a query through strcmp and strncmp, whose sign steers
 * the binary search for the ordering matchers.
 */
#include "search/matchers.h"

#include <cstring>

#include "gazetteer/parish.h"
#include "search/soundex.h"

namespace {

// Byte comparison of unsigned characters, as strcmp and strncmp define it.
int compare(const char* x, const char* y) { return std::strcmp(x, y); }

int compare_n(const char* x, const char* y, size_t n) {
  return std::strncmp(x, y, n);
}

// The bound is tested first, so no byte past the field is read.
bool is_padding(const char* name, size_t position) {
  return position >= static_cast<size_t>(NAME_WIDTH) || name[position] == ' ';
}

}  // namespace

int match_exact_name(const char* name, const char* query) {
  size_t n = std::strlen(query);
  int k = compare(query, name);
  // A shorter query compares as negative against the padded name, so a match must override k. BATH
  // against BATH ABBEY finds a space at 4 but A at 5, and stays negative.
  if (compare_n(query, name, n) == 0 && is_padding(name, n) &&
      is_padding(name, n + 1)) {
    return 0;
  }
  return k;
}

int match_name_start(const char* name, const char* query) {
  return compare_n(query, name, std::strlen(query));
}

int match_substring(const char* name, const char* query) {
  size_t n = std::strlen(query);
  int r = -1;
  for (const char* p = name; *p != '\0' && r != 0; ++p) {
    r = compare_n(query, p, n);
  }
  return r;
}

int match_soundex(const char* name, const char* query) {
  return compare(soundex_code(name).text, soundex_code(query).text);
}

void upcase(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 32);
  }
}
