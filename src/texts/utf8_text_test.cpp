#include "texts/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string FFFD = "\xef\xbf\xbd";

struct Utf8Case {
  std::string text;
  std::string utf8;
  std::string csv;  // empty: as utf8
  std::string xml;
};

TEST(Utf8Text, InvalidBytesBecomeReplacementCharacters) {
  const Utf8Case cases[] = {
      {"BATH", "BATH", "", "BATH"},
      {"", "", "", ""},
      // Well formed: kept by all.
      {"\xc3\x89", "\xc3\x89", "", "\xc3\x89"},
      {"\xe2\x82\xac", "\xe2\x82\xac", "", "\xe2\x82\xac"},
      {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "", "\xf0\x9f\x98\x80"},
      {"\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf", "", "\xf4\x8f\xbf\xbf"},
      // Latin-1 and stray bytes: one replacement each.
      {"ST\xc9TIENNE", "ST" + FFFD + "TIENNE", "", "ST" + FFFD + "TIENNE"},
      {"\xff", FFFD, "", FFFD},
      {"\x80\xbf", FFFD + FFFD, "", FFFD + FFFD},
      // Cut short, overlong, surrogate, above U+10FFFF.
      {"A\xc3", "A" + FFFD, "", "A" + FFFD},
      {"\xe2\x82", FFFD + FFFD, "", FFFD + FFFD},
      {"\xc0\xaf", FFFD + FFFD, "", FFFD + FFFD},
      {"\xe0\x80\xaf", FFFD + FFFD + FFFD, "", FFFD + FFFD + FFFD},
      {"\xed\xa0\x80", FFFD + FFFD + FFFD, "", FFFD + FFFD + FFFD},
      {"\xf4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD, "",
       FFFD + FFFD + FFFD + FFFD},
      {"\xf5", FFFD, "", FFFD},
      // Controls: valid UTF-8, refused by CSV but for the tab and the line
      // ends that a quoted cell holds, and by XML.
      {"A\x1b[2J", "A\x1b[2J", "A" + FFFD + "[2J", "A" + FFFD + "[2J"},
      {std::string("A\0B", 3), std::string("A\0B", 3), "A" + FFFD + "B",
       "A" + FFFD + "B"},
      {"A\tB\n", "A\tB\n", "A\tB\n", "A" + FFFD + "B" + FFFD},
      {"\rA\x01\x1f", "\rA\x01\x1f", "\rA" + FFFD + FFFD,
       FFFD + "A" + FFFD + FFFD},
      {"\x7f\xc2\x9b", "\x7f\xc2\x9b", FFFD + FFFD, FFFD + FFFD},
      {"\xc2\x80\xc2\x9f", "\xc2\x80\xc2\x9f", FFFD + FFFD, FFFD + FFFD},
      {"\xef\xbf\xbe\xef\xbf\xbf", "\xef\xbf\xbe\xef\xbf\xbf", "", FFFD + FFFD},
      {"\xc2\xa0", "\xc2\xa0", "", "\xc2\xa0"},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(utf8_text(c.text), c.utf8) << c.text;
    EXPECT_EQ(csv_text(c.text), c.csv.empty() ? c.utf8 : c.csv) << c.text;
    EXPECT_EQ(xml_text(c.text), c.xml) << c.text;
  }
}

}  // namespace
