// The charset module: built as velmoran-charsets.so and loaded by
// charset_conversion.cpp when a file first needs ICU.
#include "icu_charsets.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <climits>
#include <cstdio>
#include <vector>

namespace {

// The bound of what one call converts: far beyond any file this reads.
constexpr size_t MOST_BYTES = INT_MAX / 4;

int to_utf8(const std::vector<UChar>& units, int32_t count, char* out,
            size_t out_size, size_t* out_length) {
  UErrorCode status = U_ZERO_ERROR;
  int32_t bytes = 0;
  int32_t room = out_size > MOST_BYTES ? static_cast<int32_t>(MOST_BYTES)
                                       : static_cast<int32_t>(out_size);
  u_strToUTF8(out, room, &bytes, units.data(), count, &status);
  *out_length = static_cast<size_t>(bytes);
  if (status == U_BUFFER_OVERFLOW_ERROR ||
      static_cast<size_t>(bytes) > out_size) {
    return CHARSET_TOO_LONG;
  }
  return U_FAILURE(status) ? CHARSET_FAILED : CHARSET_CONVERTED;
}

}  // namespace

extern "C" void* velmoran_charset_open(const char* charset, char* error,
                                       size_t error_size) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(charset, &status);
  if (U_FAILURE(status) || converter == nullptr) {
    std::snprintf(error, error_size, "ICU cannot open the converter %s: %s",
                  charset, u_errorName(status));
    return nullptr;
  }
  // A byte that is not of the set stops the conversion, so that the reader
  // can name its line instead of reading a replacement character.
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr,
                      nullptr, &status);
  if (U_FAILURE(status)) {
    std::snprintf(error, error_size, "ICU cannot set up the converter %s: %s",
                  charset, u_errorName(status));
    ucnv_close(converter);
    return nullptr;
  }
  return converter;
}

extern "C" int velmoran_charset_to_utf8(void* converter, const char* text,
                                        size_t length, char* out,
                                        size_t out_size, size_t* out_length,
                                        size_t* bad_offset) {
  if (length > MOST_BYTES) return CHARSET_FAILED;
  auto* icu = static_cast<UConverter*>(converter);
  ucnv_resetToUnicode(icu);
  // No set gives more UTF-16 units than it has characters.
  size_t smallest = static_cast<size_t>(ucnv_getMinCharSize(icu));
  std::vector<UChar> units(length / (smallest > 0 ? smallest : 1) + 1);
  UChar* target = units.data();
  const char* source = text;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(icu, &target, units.data() + units.size(), &source,
                 text + length, nullptr, true, &status);
  if (U_FAILURE(status)) {
    if (status != U_INVALID_CHAR_FOUND && status != U_ILLEGAL_CHAR_FOUND &&
        status != U_TRUNCATED_CHAR_FOUND) {
      return CHARSET_FAILED;
    }
    char invalid[32];
    int8_t invalid_length = 32;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(icu, invalid, &invalid_length, &ignored);
    size_t consumed = static_cast<size_t>(source - text);
    size_t back = U_SUCCESS(ignored) && invalid_length > 0
                      ? static_cast<size_t>(invalid_length)
                      : 0;
    *bad_offset = consumed >= back ? consumed - back : 0;
    return CHARSET_BAD_BYTES;
  }
  return to_utf8(units, static_cast<int32_t>(target - units.data()), out,
                 out_size, out_length);
}

extern "C" void velmoran_charset_close(void* converter) {
  ucnv_close(static_cast<UConverter*>(converter));
}

extern "C" int velmoran_charset_compose(const char* text, size_t length,
                                        char* out, size_t out_size,
                                        size_t* out_length) {
  if (length > MOST_BYTES) return CHARSET_FAILED;
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
  if (U_FAILURE(status)) return CHARSET_FAILED;
  int32_t count = 0;
  std::vector<UChar> units(length + 1);
  u_strFromUTF8(units.data(), static_cast<int32_t>(units.size()), &count, text,
                static_cast<int32_t>(length), &status);
  if (U_FAILURE(status)) return CHARSET_FAILED;
  // Composition never lengthens a text that is decomposed already much;
  // room for twice as much covers the rare singletons that grow.
  std::vector<UChar> composed(static_cast<size_t>(count) * 2 + 16);
  int32_t composed_count =
      unorm2_normalize(nfc, units.data(), count, composed.data(),
                       static_cast<int32_t>(composed.size()), &status);
  if (U_FAILURE(status)) return CHARSET_FAILED;
  return to_utf8(composed, composed_count, out, out_size, out_length);
}
