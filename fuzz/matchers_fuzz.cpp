// Fuzz target: the four name matchers and the Soundex code over arbitrary
// names and queries. The matchers must agree with one another (an exact
// match starts the name, a start lies in it) and with the Soundex code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "expect.h"
#include "gazetteer/parish.h"
#include "search/search_kind.h"
#include "search/soundex.h"

namespace {

bool is_code(const SoundexCode& code) {
  size_t n = std::strlen(code.text);
  if (n == 0) return true;
  if (n != 4 || code.text[0] < 'A' || code.text[0] > 'Z') return false;
  for (size_t i = 1; i < 4; ++i) {
    if (code.text[i] < '0' || code.text[i] > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A name field of 45 bytes as a record holds it, space-padded, and a
  // query of at most 99 bytes, upper-cased as a typed one is.
  char name[NAME_WIDTH + 1];
  std::memset(name, ' ', NAME_WIDTH);
  name[NAME_WIDTH] = '\0';
  size_t name_bytes = size < NAME_WIDTH ? size : NAME_WIDTH;
  std::memcpy(name, data, name_bytes);
  char query[100];
  size_t query_bytes = size - name_bytes < 99 ? size - name_bytes : 99;
  std::memcpy(query, data + name_bytes, query_bytes);
  query[query_bytes] = '\0';
  upcase(query);

  int exact = match_exact_name(name, query);
  int start = match_name_start(name, query);
  int substring = match_substring(name, query);
  int soundex = match_soundex(name, query);
  if (exact == 0) expect(start == 0);
  if (start == 0 && name[0] != '\0') expect(substring == 0);

  SoundexCode name_code = soundex_code(name);
  SoundexCode query_code = soundex_code(query);
  expect(is_code(name_code) && is_code(query_code));
  expect((soundex == 0) == (std::strcmp(name_code.text, query_code.text) == 0));
  expect(soundex_code_is(name, NAME_WIDTH, name_code));
  expect(soundex_code_is(query, static_cast<int>(query_bytes), query_code));
  expect(soundex_code_is(name, NAME_WIDTH, query_code) == (soundex == 0));
  // Each search kind reaches its own matcher.
  expect(matcher_for(SearchType::exact)(name, query) == exact);
  expect(matcher_for(SearchType::soundex)(name, query) == soundex);
  return 0;
}
