// Word-at-a-time byte tests (SWAR): eight bytes of a text loaded as one
// 64-bit word and tested at once, for the loops that copy the texts of
// records and rows: whether a word holds a zero byte, a byte below a
// bound, or a byte inside a range.
#pragma once

#include <cstdint>
#include <cstring>

constexpr uint64_t EVERY_BYTE = 0x0101010101010101ull;

// The eight bytes at `bytes`, as they stand in memory.
inline uint64_t load_word(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Each test comes as a mask, its high bit set in some byte when the test
// holds for some byte of the word (several masks can be ORed and looked at
// once), and as a yes or no.
constexpr uint64_t HIGH_BITS = 0x80 * EVERY_BYTE;

inline uint64_t zero_byte_mask(uint64_t word) {
  return (word - EVERY_BYTE) & ~word & HIGH_BITS;
}

// Whether one of the eight bytes of `word` is zero.
inline bool has_zero_byte(uint64_t word) { return zero_byte_mask(word) != 0; }

inline uint64_t byte_below_mask(uint64_t word, uint64_t bound) {
  return (word - bound * EVERY_BYTE) & ~word & HIGH_BITS;
}

// Whether one of the eight bytes of `word` is below `bound` (at most 0x80).
inline bool has_byte_below(uint64_t word, uint64_t bound) {
  return byte_below_mask(word, bound) != 0;
}

inline uint64_t byte_mask(uint64_t word, unsigned char byte) {
  return zero_byte_mask(word ^ (byte * EVERY_BYTE));
}

// Whether one of the eight bytes of `word` is `byte`.
inline bool has_byte(uint64_t word, unsigned char byte) {
  return byte_mask(word, byte) != 0;
}

// The low seven bits of each byte are worked on alone, so that no byte's
// sum or difference carries into the next; a byte of 0x80 or more is never
// inside.
inline uint64_t byte_between_mask(uint64_t word, uint64_t above,
                                  uint64_t below) {
  uint64_t low = word & (0x7F * EVERY_BYTE);
  return ((127 + below) * EVERY_BYTE - low) & ~word &
         (low + (127 - above) * EVERY_BYTE) & HIGH_BITS;
}
