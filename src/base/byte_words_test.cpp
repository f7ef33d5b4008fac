#include "base/byte_words.h"

#include <gtest/gtest.h>

namespace {

// Every byte at every place of a word, among neighbours that would carry
// or borrow into it if the test let them.
TEST(ByteWords, ABytesRangeIsFoundAtEveryPlaceWithoutCarries) {
  struct Range {
    uint64_t above, below;
  };
  const Range ranges[] = {{'a' - 1, 'z' + 1}, {0, 0x80}, {0x1F, 0x21}};
  for (const Range& r : ranges) {
    for (unsigned filler : {0x00u, 0x41u, 0x7Fu, 0x80u, 0xFFu}) {
      for (unsigned byte = 0; byte < 256; ++byte) {
        for (int place = 0; place < 8; ++place) {
          unsigned char bytes[8];
          for (unsigned char& b : bytes) b = static_cast<unsigned char>(filler);
          bytes[place] = static_cast<unsigned char>(byte);
          uint64_t word = load_word(reinterpret_cast<const char*>(bytes));
          bool filler_inside = filler > r.above && filler < r.below;
          bool inside = byte > r.above && byte < r.below;
          EXPECT_EQ(byte_between_mask(word, r.above, r.below) != 0,
                    filler_inside || inside)
              << "range " << r.above << ".." << r.below << ", byte " << byte
              << " at " << place << " among " << filler;
        }
      }
    }
  }
}

// The masks of several tests ORed: one look tells whether any holds.
TEST(ByteWords, MasksOfSeveralTestsAreLookedAtOnce) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (int place = 0; place < 8; ++place) {
      unsigned char bytes[8] = {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'};
      bytes[place] = static_cast<unsigned char>(byte);
      uint64_t word = load_word(reinterpret_cast<const char*>(bytes));
      bool control = byte < 32 || byte == 127;
      EXPECT_EQ((byte_below_mask(word, 32) | byte_mask(word, 127)) != 0,
                control)
          << byte << " at " << place;
      EXPECT_EQ(has_zero_byte(word), byte == 0) << byte << " at " << place;
    }
  }
}

}  // namespace
