/*
 * Checks find_bytes against the C library's memmem, first on chosen texts with known answers, then
 * on random ones. Both searches are turned into offsets, with -1 for no hit, so that results can
 * be compared and printed.
 */
#include "search/byte_search.h"

#include <gtest/gtest.h>
#include <string.h>

#include <cstdint>
#include <string>

namespace {

// What the C library's memmem gives, as an offset; -1 for none.
long memmem_offset(const std::string& text, const std::string& query) {
  const void* hit =
      ::memmem(text.data(), text.size(), query.data(), query.size());
  return hit == nullptr ? -1 : static_cast<const char*>(hit) - text.data();
}

long found_offset(const std::string& text, const std::string& query) {
  const char* hit =
      find_bytes(text.data(), text.size(), query.data(), query.size());
  return hit == nullptr ? -1 : hit - text.data();
}

TEST(FindBytes, FindsTheFirstPlaceAsMemmemDoes) {
  // Laid out like the start of a record, a 45-byte name and then the codes, so " SOM" at 44 runs
  // across the border of two fields.
  const std::string padded = "BATH" + std::string(41, ' ') + "SOMENG";
  struct Case {
    std::string text;
    std::string query;
    long at;
  } cases[] = {
      {"", "A", -1},
      {"A", "A", 0},
      {"AB", "AB", 0},
      {"AB", "ABC", -1},
      {"XXCHURCH", "CHURCH", 2},
      {"CHURCHCHURCH", "CHURCH", 0},
      {"CHURC", "CHURCH", -1},
      {std::string(40, 'C') + "CH", "CH", 40},
      {std::string(40, 'x') + "CHURCH", "CHURCH", 40},
      {std::string(15, 'x') + "AB", "AB", 15},  // across the first block
      {std::string(16, 'x') + "AB", "AB", 16},
      {std::string(17, 'x') + "AB", "AB", 17},  // in the tail
      {std::string(100, 'x') + "A" + std::string(3, '\0') + "B",
       std::string("A\0\0\0B", 5), 100},
      {padded, "TH ", 2},
      {padded, " SOM", 44},
      {std::string("A\0B", 3), std::string("\0B", 2), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 30) + " / " + c.query);
    EXPECT_EQ(found_offset(c.text, c.query), c.at);
    // Holds the table itself to memmem, so a wrong expected offset shows up as well.
    EXPECT_EQ(memmem_offset(c.text, c.query), c.at);
  }
}

TEST(FindBytes, AgreesWithMemmemOnRandomTexts) {
  // The fixed seed makes each run try the same texts.
  uint64_t seed = 7;
  auto next = [&]() {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    // The low bits of such a generator repeat after short periods, so only the upper 31 are used.
    return static_cast<uint32_t>(seed >> 33);
  };
  for (int round = 0; round < 20000; ++round) {
    // A small alphabet makes near misses and repeats common.
    size_t size = next() % 120;
    // Sizes run from 0 to 119 and queries from 1 to 6 bytes, so some queries are longer than their
    // text. Where SSE2 is used, 119 bytes and a 6-byte query take seven blocks of sixteen places
    // and leave the rest to the tail.
    size_t n = 1 + next() % 6;
    std::string text(size, ' ');
    for (char& ch : text) ch = static_cast<char>('A' + next() % 3);
    std::string query(n, ' ');
    for (char& ch : query) ch = static_cast<char>('A' + next() % 3);
    ASSERT_EQ(found_offset(text, query), memmem_offset(text, query))
        << text << " / " << query;
  }
}

}  // namespace
