// Soundex codes: vowels, H and W reset the previous digit, other non-letters
// add nothing and keep it, and a text without letters has the empty code.
#include "search/soundex.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct SoundexCase {
  std::string text;
  std::string code;
};

const std::vector<SoundexCase>& examples() {
  static const std::vector<SoundexCase> cases = {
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
  return cases;
}

TEST(SoundexCode, CodesTheExamples) {
  for (const SoundexCase& c : examples()) {
    EXPECT_EQ(std::string(soundex_code(c.text.c_str()).text), c.code)
        << "text \"" << c.text << "\"";
  }
}

TEST(SoundexCode, EachCodeIsAValueOfItsOwn) {
  // A later code leaves an earlier one as it was.
  SoundexCode first = soundex_code("BATH");
  SoundexCode second = soundex_code("");
  EXPECT_STREQ(first.text, "B300");
  EXPECT_STREQ(second.text, "");
}

SoundexCode code_of(const std::string& text) {
  SoundexCode code = {};
  std::snprintf(code.text, sizeof code.text, "%s", text.c_str());
  return code;
}

TEST(SoundexCodeIs, AgreesWithTheCodeOfTheText) {
  const std::vector<std::string> others = {"",     "A226", "B300", "S530",
                                           "L000", "B301", "S000"};
  for (const SoundexCase& c : examples()) {
    const int length = static_cast<int>(c.text.size());
    for (const std::string& other : others) {
      EXPECT_EQ(soundex_code_is(c.text.c_str(), length, code_of(other)),
                other == c.code)
          << "text \"" << c.text << "\", code \"" << other << "\"";
    }
    EXPECT_TRUE(soundex_code_is(c.text.c_str(), length, code_of(c.code)))
        << "text \"" << c.text << "\"";
  }
}

TEST(SoundexCodeIs, CodesNoMoreThanTheLengthOrUpToANul) {
  struct Case {
    const char* text;
    int length;
    const char* code;
  } cases[] = {
      {"BATHAMPTON", 4, "B300"},
      {"SMITH  CCC", 7, "S530"},  // the letters
                                  // beyond the
                                  // length are not
                                  // coded
      {"SMITH  CCC", 10, "S532"},
      {"123 LEE", 3, ""},
      {"LEE", 0, ""},
      {"LEE\0ZZZ", 7, "L000"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(soundex_code_is(c.text, c.length, code_of(c.code)))
        << "text \"" << c.text << "\", length " << c.length;
  }
}

TEST(SoundexLetter, UpperCaseLettersOnly) {
  const struct {
    char c;
    char letter;
  } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'M', 'M'},  {'0', 0},
               {' ', 0},   {'-', 0},   {'\xC9', 0}, {'\0', 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(soundex_letter(c.c), c.letter) << static_cast<int>(c.c);
  }
}

}  // namespace
