// Soundex codes: vowels, H and W reset the previous digit, other non-letters
// add nothing and keep it, and a text without letters has the empty code.
#include "search/soundex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SoundexCase {
  std::string text;
  std::string code;
};

TEST(SoundexCode, CodesTheExamples) {
  const std::vector<SoundexCase> cases = {
      {"ASHCRAFT", "A226"},  // H resets like a vowel: not A261
      {"PFISTER", "P236"},   // P and F share a digit with the first letter
      {"LEE", "L000"},
      {"ST MARY", "S356"},  // the space neither adds nor resets
      {"TYMCZAK", "T522"},
      {"ROBERT", "R163"},
      {"RUPERT", "R163"},
      {"BB-B", "B000"},  // the hyphen does not reset the previous digit
      {"S530", "S000"},  // a typed code is coded as text
      {"BATH", "B300"},
      {"  smith", "S530"},  // leading blanks skipped, letters upper-cased
      {"smith", "S530"},
      {"WASHINGTON", "W252"},  // stops after three digits
      {"BWB", "B100"},         // W resets, so B is written again
      {"\xC9MILE", "M400"},    // a byte above 127 is no letter
      {"12345", ""},
      {" -'", ""},
      {"", ""},
  };
  for (const SoundexCase& c : cases) {
    EXPECT_EQ(std::string(soundex_code(c.text.c_str())), c.code)
        << "text \"" << c.text << "\"";
  }
}

TEST(SoundexCode, EachCallOverwritesTheCodeBuffer) {
  const char* first = soundex_code("BATH");
  const char* second = soundex_code("");
  EXPECT_EQ(first, second);
  EXPECT_STREQ(second, "");
}

}  // namespace
