// Word-at-a-time byte tests (SWAR): eight bytes of a text loaded as one
// 64-bit word and tested at once, for the loops that copy the texts of
// records and rows: whether a word holds a zero byte, or a byte below a
// bound.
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

// Whether one of the eight bytes of `word` is zero.
inline bool has_zero_byte(uint64_t word) {
  return ((word - EVERY_BYTE) & ~word & (0x80 * EVERY_BYTE)) != 0;
}

// Whether one of the eight bytes of `word` is below `bound` (at most 0x80).
inline bool has_byte_below(uint64_t word, uint64_t bound) {
  return ((word - bound * EVERY_BYTE) & ~word & (0x80 * EVERY_BYTE)) != 0;
}

// Whether one of the eight bytes of `word` is `byte`.
inline bool has_byte(uint64_t word, unsigned char byte) {
  return has_zero_byte(word ^ (byte * EVERY_BYTE));
}
