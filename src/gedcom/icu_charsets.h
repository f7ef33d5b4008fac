// The functions of the charset module (velmoran-charsets.so), ICU's
// converters and its composition, looked up by name when it is loaded: C
// linkage, so that their names are plain.
#pragma once

#include <cstddef>

// What the conversions return.
constexpr int CHARSET_CONVERTED = 0;
constexpr int CHARSET_BAD_BYTES = 1;  // *bad_offset: the first such byte
constexpr int CHARSET_FAILED = 2;
constexpr int CHARSET_TOO_LONG = 3;  // `out` too small: *out_length needed

extern "C" {
// Opens ICU's converter for `charset` ("windows-1252", "UTF-16LE"); null
// with the reason in `error` on failure.
void* velmoran_charset_open(const char* charset, char* error,
                            size_t error_size);
// Converts `length` bytes of `text` into `out` as UTF-8 (not terminated).
// A byte sequence that is not of the set is refused, not replaced.
int velmoran_charset_to_utf8(void* converter, const char* text, size_t length,
                             char* out, size_t out_size, size_t* out_length,
                             size_t* bad_offset);
void velmoran_charset_close(void* converter);
// The UTF-8 `text` in Normalization Form C (letters and marks composed).
int velmoran_charset_compose(const char* text, size_t length, char* out,
                             size_t out_size, size_t* out_length);
}

using CharsetOpen = void* (*)(const char*, char*, size_t);
using CharsetToUtf8 = int (*)(void*, const char*, size_t, char*, size_t,
                              size_t*, size_t*);
using CharsetClose = void (*)(void*);
using CharsetCompose = int (*)(const char*, size_t, char*, size_t, size_t*);
