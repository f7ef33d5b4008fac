#include "texts/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ShownCase {
  std::string text;
  bool keep_tabs;
  std::string shown;
};

TEST(ShownText, ControlsAndC1ControlsBecomeQuestionMarks) {
  const ShownCase cases[] = {
      {"BATH", false, "BATH"},
      {"", false, ""},
      {"BATH\x1b[2J", false, "BATH?[2J"},
      {"BATH\x1b]0;PWNED\a", false, "BATH?]0;PWNED?"},
      {std::string("A\0B", 3), false, "A?B"},
      {"A\x7f"
       "B",
       false, "A?B"},
      {"A\r\nB", false, "A??B"},
      {"A\tB", false, "A?B"},
      {"A\tB", true, "A\tB"},
      {"A\x1b"
       "B",
       true, "A?B"},
      // The two bytes of C1 CSI (U+009B) and of U+0080 and U+009F.
      {"A\xc2\x9b"
       "2J",
       false, "A??2J"},
      {"\xc2\x80\xc2\x9f", false, "????"},
      // U+00A0 and U+00C9 are letters, not controls; Latin-1 stays.
      {"\xc2\xa0\xc3\x89", false, "\xc2\xa0\xc3\x89"},
      {"ST\xc9TIENNE", false, "ST\xc9TIENNE"},
      {"\x9b\xff\xc2", false, "\x9b\xff\xc2"},
      {"\xc2", false, "\xc2"},
  };
  for (const ShownCase& c : cases) {
    EXPECT_EQ(shown_text(c.text, c.keep_tabs), c.shown) << c.text;
  }
}

// Long texts are looked at eight bytes at a time: each byte that is
// replaced, at every place in texts of every length to 24, and a C1
// control that spans two words.
TEST(ShownText, EveryPlaceInALongTextIsLookedAt) {
  const char replaced[] = {'\0', '\x01', '\t', '\x1b', '\x1f', '\x7f'};
  for (size_t length = 1; length <= 24; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (char c : replaced) {
        std::string text(length, 'A');
        text[at] = c;
        std::string shown(length, 'A');
        shown[at] = '?';
        ASSERT_EQ(shown_text(text), shown)
            << length << " " << at << " " << static_cast<int>(c);
      }
      if (at + 1 < length) {
        std::string text(length, 'B');
        text[at] = '\xc2';
        text[at + 1] = '\x85';
        std::string shown(length, 'B');
        shown[at] = '?';
        shown[at + 1] = '?';
        ASSERT_EQ(shown_text(text), shown) << length << " " << at;
        // C2 before a letter stays.
        text[at + 1] = '\xa0';
        ASSERT_EQ(shown_text(text), text) << length << " " << at;
      }
    }
  }
  // Bytes at and around the edges of the words' tests stay.
  std::string kept = " !~\x80\xc1\xc3\xff\x7e 09AZaz\xa0\xc9 ";
  EXPECT_EQ(shown_text(kept), kept);
}

TEST(ShownText, CopyKeepsTheLength) {
  const char text[] =
      "AB\xc2\x85"
      "C";
  char out[8] = {};
  char* end = copy_shown(out, text, 5);
  EXPECT_EQ(end - out, 5);
  EXPECT_EQ(std::string(out, 5), "AB??C");
}

// A field of a record as decoded: a NUL ends it and the rest reads as
// empty; shown, the NUL is a '?' like any other control byte and the rest
// the spaces that pad the field, so that it keeps its width.
TEST(ShownText, AFieldCutByANulKeepsItsWidth) {
  struct Case {
    std::string field;  // as decoded, 6 bytes and the terminator's room
    std::string shown;
  };
  const Case cases[] = {
      {"ST7464", "ST7464"},
      {"ST74  ", "ST74  "},
      {std::string("ST\0\0\0\0", 6), "ST?   "},
      {std::string("\0\0\0\0\0\0", 6), "?     "},
      {std::string("\x1b[\0\0\0\0", 6), "?[?   "},
      {std::string("AB\xc2\x85\0\0", 6), "AB??? "},
      {std::string("ABCDE\0", 6), "ABCDE?"},
  };
  for (const Case& c : cases) {
    char field[7] = {};
    c.field.copy(field, 6);
    char out[8] = {};
    char* end = copy_shown_field(out, field, 6);
    EXPECT_EQ(std::string(out, static_cast<size_t>(end - out)), c.shown);
  }
}

}  // namespace
