#include "search/byte_search.h"

#include <string.h>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

const char* find_bytes(const char* text, size_t size, const char* query,
                       size_t n) {
  if (n == 0) return text;
  if (size < n) return nullptr;
#ifdef __SSE2__
  if (n >= 2) {
    // Sixteen places at a time: a place is a candidate when the query's
    // first and last bytes both stand where they would; only candidates are
    // compared whole. Many times faster than a general search on names,
    // where most places fail at once.
    const __m128i first = _mm_set1_epi8(query[0]);
    const __m128i last = _mm_set1_epi8(query[n - 1]);
    size_t i = 0;
    for (; i + n + 15 <= size; i += 16) {
      __m128i starts =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
      __m128i ends =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + n - 1));
      unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(
          _mm_cmpeq_epi8(starts, first), _mm_cmpeq_epi8(ends, last))));
      while (mask != 0) {
        unsigned place = static_cast<unsigned>(__builtin_ctz(mask));
        if (std::memcmp(text + i + place + 1, query + 1, n - 2) == 0) {
          return text + i + place;
        }
        mask &= mask - 1;
      }
    }
    return static_cast<const char*>(::memmem(text + i, size - i, query, n));
  }
#endif
  return static_cast<const char*>(::memmem(text, size, query, n));
}
