// The functions of the ICU module (velmoran-icu.so), looked up by name when
// it is loaded: C linkage, so that their names are plain.
#pragma once

#include <cstddef>

// What velmoran_spelling_spell returns.
constexpr int SPELLED = 0;
constexpr int SPELLING_NOT_UTF8 = 1;
constexpr int SPELLING_FAILED = 2;
constexpr int SPELLING_TOO_LONG = 3;  // `out` too small: *out_length needed

extern "C" {
// Opens the transliterator; null with the reason in `error` on failure.
void* velmoran_spelling_open(char* error, size_t error_size);
// Transliterates the UTF-8 `text` into `out` (UTF-8, not terminated).
int velmoran_spelling_spell(void* transliterator, const char* text,
                            size_t length, char* out, size_t out_size,
                            size_t* out_length);
void velmoran_spelling_close(void* transliterator);
}

using SpellingOpen = void* (*)(char*, size_t);
using SpellingSpell = int (*)(void*, const char*, size_t, char*, size_t,
                              size_t*);
using SpellingClose = void (*)(void*);
