// The ICU module: built as velmoran-icu.so and loaded by ascii_spelling.cpp
// when a text first needs it.
#include "icu_spelling.h"

#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include <cstdio>
#include <vector>

namespace {

constexpr UChar TRANSLITERATION[] = u"Any-Latin; Latin-ASCII";

}  // namespace

extern "C" void* velmoran_spelling_open(char* error, size_t error_size) {
  UErrorCode status = U_ZERO_ERROR;
  // The -1 tells ICU that the identifier ends with a NUL.
  UTransliterator* transliterator = utrans_openU(
      TRANSLITERATION, -1, UTRANS_FORWARD, nullptr, 0, nullptr, &status);
  if (U_FAILURE(status) || transliterator == nullptr) {
    std::snprintf(error, error_size,
                  "ICU cannot open \"Any-Latin; "
                  "Latin-ASCII\": %s",
                  u_errorName(status));
    return nullptr;
  }
  return transliterator;
}

extern "C" int velmoran_spelling_spell(void* transliterator, const char* text,
                                       size_t length, char* out,
                                       size_t out_size, size_t* out_length) {
  // The limit also keeps the casts to int32_t and the room computed below in range: 100000 units
  // allow at most 6401024.
  if (length > 100000) return SPELLING_FAILED;  // far beyond any name
  UErrorCode status = U_ZERO_ERROR;
  int32_t units = 0;
  // Only measures: with no buffer ICU sets units and reports an overflow, which is expected here,
  // so only the errors for malformed input are looked at.
  u_strFromUTF8(nullptr, 0, &units, text, static_cast<int32_t>(length),
                &status);
  if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND) {
    return SPELLING_NOT_UTF8;
  }
  // A transliteration may grow the text (one letter of a syllabary becomes
  // several Latin ones): room for plenty, more when that is not enough.
  for (int32_t room = units * 4 + 16; room <= units * 64 + 1024; room *= 4) {
    // ICU functions do nothing when status already holds a failure, so the overflow of an earlier
    // round has to be cleared.
    status = U_ZERO_ERROR;
    std::vector<UChar> buffer(static_cast<size_t>(room));
    // The text is converted anew in each round, because transliteration works in place and a
    // failed try may have changed the buffer.
    u_strFromUTF8(buffer.data(), room, &units, text,
                  static_cast<int32_t>(length), &status);
    if (U_FAILURE(status)) return SPELLING_NOT_UTF8;
    // ICU updates both: used becomes the length of the new text, and limit the end of the part it
    // worked on, which is the whole text.
    int32_t used = units;
    int32_t limit = units;
    utrans_transUChars(static_cast<UTransliterator*>(transliterator),
                       buffer.data(), &used, room, 0, &limit, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_FAILURE(status)) return SPELLING_FAILED;
    int32_t bytes = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(out, static_cast<int32_t>(out_size), &bytes, buffer.data(),
                used, &status);
    *out_length = static_cast<size_t>(bytes);
    if (status == U_BUFFER_OVERFLOW_ERROR ||
        static_cast<size_t>(bytes) > out_size) {
      return SPELLING_TOO_LONG;
    }
    // A result that fills out exactly leaves no room for a NUL. ICU reports that as a warning,
    // which U_FAILURE does not count, so a call with just the size asked for succeeds.
    return U_FAILURE(status) ? SPELLING_FAILED : SPELLED;
  }
  return SPELLING_FAILED;
}

extern "C" void velmoran_spelling_close(void* transliterator) {
  utrans_close(static_cast<UTransliterator*>(transliterator));
}
