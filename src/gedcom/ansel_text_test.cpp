/*
 * Tests the conversion of ANSEL to UTF-8 from both sides: a table of bytes with their expected
 * text, and bytes that have to be refused. Expected marks follow their letter as separate code
 * points, since the conversion does not compose them.
 */
#include "gedcom/ansel_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnselText, TheTableGivesEachCharacter) {
  struct Case {
    std::string ansel;
    std::string utf8;
  };
  // A literal is split after an escape when the letter e or c follows, which would otherwise be
  // read as another hex digit.
  const Case cases[] = {
      {"Bath", "Bath"},
      {"\xA1\xB1", "\u0141\u0142"},  // Ł ł
      {"\xA2\xB2", "\u00D8\u00F8"},  // Ø ø
      {"\xA5\xB5\xA6\xB6", "\u00C6\u00E6\u0152\u0153"},
      {"\xB9\xC0\xC3", "\u00A3\u00B0\u00A9"},  // £ ° ©
      {"\xCF\xC7", "\u00DF\u00DF"},            // ß, in both places
      {"\xE2"
       "e",
       "e\u0301"},  // é, decomposed
      {"\xE8u\xF0"
       "c",
       "u\u0308c\u0327"},              // ü ç
      {"\xE4n", "n\u0303"},            // ñ
      {"\xE3\xF2o", "o\u0302\u0323"},  // two marks, in their order
      {"x\xE2", "x\u0301"},            // a mark on nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::string utf8;
    size_t bad = 0;
    EXPECT_TRUE(ansel_to_utf8(c.ansel, &utf8, &bad));
    EXPECT_EQ(utf8, c.utf8);
  }
}

TEST(AnselText, UndefinedBytesAreRefusedWhereTheyStand) {
  for (int value : {0x80, 0x9F, 0xA0, 0xAF, 0xBB, 0xD0, 0xFC, 0xFF}) {
    auto byte = static_cast<unsigned char>(value);
    SCOPED_TRACE(static_cast<int>(byte));
    std::string utf8;
    size_t bad = 0;
    // Two good bytes come first, so the offset reported has to be 2.
    EXPECT_FALSE(ansel_to_utf8(std::string("ab") + static_cast<char>(byte),
                               &utf8, &bad));
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(is_ansel_byte(byte));
  }
  EXPECT_FALSE(is_ansel_byte(0));
}

}  // namespace
