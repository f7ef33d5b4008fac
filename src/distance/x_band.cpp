#include "distance/x_band.h"

#include <cmath>
#include <cstring>

#include "gazetteer/record.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A four-character field holds -999 to 9999.
constexpr double LOWEST_FIELD = -999;
constexpr double HIGHEST_FIELD = 9999;

uint64_t first_bits(int count) {
  return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

#if defined(__SSE2__)
int32_t load_field(const char* field) {
  int32_t value;
  std::memcpy(&value, field, sizeof value);
  return value;
}

// The x fields of four records, one 32-bit lane each (the field's first
// character in the lane's low byte); `count` below four leaves the last
// lanes blank.
__m128i four_fields(const char* records, int count) {
  const char* x = records + GRID_X_OFFSET;
  if (count >= 4) {
    return _mm_set_epi32(load_field(x + 3 * RECORD_SIZE),
                         load_field(x + 2 * RECORD_SIZE),
                         load_field(x + RECORD_SIZE), load_field(x));
  }
  int32_t fields[4];
  std::memset(fields, ' ', sizeof fields);
  for (int i = 0; i < count; ++i) fields[i] = load_field(x + i * RECORD_SIZE);
  return _mm_set_epi32(fields[3], fields[2], fields[1], fields[0]);
}

// A lane is plain when its characters are blanks then at least one digit;
// its value is read only then. Returns four bits, set for the lanes that
// are not plain or lie in the band.
unsigned four_candidates(__m128i field, __m128i below, __m128i above) {
  const __m128i zero_char = _mm_set1_epi8('0');
  __m128i blank = _mm_cmpeq_epi8(field, _mm_set1_epi8(' '));
  __m128i offset = _mm_sub_epi8(field, zero_char);
  __m128i digit =
      _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
  // Not plain: a character neither blank nor digit, a blank after a digit,
  // or a blank last character (which an all-blank field has too).
  __m128i odd = _mm_andnot_si128(_mm_or_si128(blank, digit),
                                 _mm_set1_epi8(static_cast<char>(0xFF)));
  odd = _mm_or_si128(odd, _mm_and_si128(_mm_slli_epi32(digit, 8), blank));
  odd = _mm_or_si128(
      odd, _mm_and_si128(blank, _mm_set1_epi32(static_cast<int>(0xFF000000))));
  __m128i not_plain = _mm_xor_si128(_mm_cmpeq_epi32(odd, _mm_setzero_si128()),
                                    _mm_set1_epi32(-1));
  // Blanks read as '0' (0x20 | 0x10); digits are unchanged by it.
  __m128i digits =
      _mm_sub_epi8(_mm_or_si128(field, _mm_set1_epi8(0x10)), zero_char);
  __m128i pairs =
      _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)),
                                    _mm_set1_epi16(10)),
                    _mm_srli_epi16(digits, 8));
  __m128i value = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00010064));
  __m128i inside = _mm_and_si128(_mm_cmpgt_epi32(value, below),
                                 _mm_cmplt_epi32(value, above));
  return static_cast<unsigned>(
      _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(not_plain, inside))));
}
#endif

}  // namespace

XBand x_band(double centre_x, double radius) {
  XBand band;
  double low = std::floor(centre_x - radius) - 1;
  double high = std::ceil(centre_x + radius) + 1;
  // Written so that a radius that is not a number gives everything.
  if (!(low > LOWEST_FIELD || high < HIGHEST_FIELD)) return band;
  if (!(low <= high)) return band;
  band.everything = false;
  // Held just beyond the fields' values, so that they convert.
  auto held = [](double end) {
    return static_cast<int32_t>(
        std::fmin(std::fmax(end, LOWEST_FIELD - 1), HIGHEST_FIELD + 1));
  };
  band.low = held(low);
  band.high = held(high);
  return band;
}

uint64_t x_band_candidates(const char* records, int count, const XBand& band) {
  uint64_t all = first_bits(count);
  if (band.everything) return all;
#if defined(__SSE2__)
  const __m128i below = _mm_set1_epi32(band.low - 1);
  const __m128i above = _mm_set1_epi32(band.high + 1);
  uint64_t maybe = 0;
  int i = 0;
  for (; i < count; i += 4) {
    __m128i fields = four_fields(records + i * RECORD_SIZE, count - i);
    maybe |= uint64_t{four_candidates(fields, below, above)} << i;
  }
  return maybe & all;
#else
  (void)records;
  return all;
#endif
}
