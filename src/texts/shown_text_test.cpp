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

TEST(ShownText, CopyKeepsTheLength) {
  const char text[] =
      "AB\xc2\x85"
      "C";
  char out[8] = {};
  char* end = copy_shown(out, text, 5);
  EXPECT_EQ(end - out, 5);
  EXPECT_EQ(std::string(out, 5), "AB??C");
}

}  // namespace
