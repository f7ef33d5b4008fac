// Reading numbers from the start of a text: the blank test, whole numbers as
// "%d" reads them within a length, decimal numbers as "%lf" reads them by the
// decimal grammar alone.
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/number_format.h"

namespace {

TEST(IsBlank, TheSixBlanksOfTheCLocale) {
  for (char c : std::string(" \t\n\v\f\r")) {
    EXPECT_TRUE(is_blank(c)) << static_cast<int>(c);
  }
  // Near misses: \b comes just before \t in ASCII, and \xa0 is negative where char is signed. The
  // explicit count of 10 covers the whole literal.
  for (char c : std::string("x0_-+.\b\x1c\x7f\xa0", 10)) {
    EXPECT_FALSE(is_blank(c)) << static_cast<int>(c);
  }
  // The parsers' loops over blanks rely on this: a NUL that counted as blank would let
  // parse_decimal_number, which has no length, run past the end of its text.
  EXPECT_FALSE(is_blank('\0'));
}

TEST(OnlyBlanks, TrueForEmptyAndBlankTexts) {
  // With no characters the loop finds nothing to object to, so an empty text counts as blank.
  EXPECT_TRUE(only_blanks(""));
  EXPECT_TRUE(only_blanks(" \t \r\n"));
  EXPECT_FALSE(only_blanks(" x "));
  EXPECT_FALSE(only_blanks("0"));
}

// No case in the tables expects this number, so a refused parse that still wrote to `value` shows
// up in check_whole.
constexpr int32_t UNTOUCHED = 777;

// One text with its expected outcome; `value` is ignored when `read` is false.
struct WholeCase {
  const char* text;
  bool read;
  int32_t value;  // the value when read
};

// Checks the result and the stored value together. The length is passed separately because the
// tests give lengths beyond, equal to and short of the text's own.
void check_whole(const WholeCase& c, size_t length) {
  int32_t value = UNTOUCHED;
  EXPECT_EQ(parse_whole_number(c.text, length, &value), c.read)
      << "text \"" << c.text << "\", length " << length;
  EXPECT_EQ(value, c.read ? c.value : UNTOUCHED)
      << "text \"" << c.text << "\", length " << length;
}

TEST(ParseWholeNumber, ReadsAsTheWholeNumberConversionDoes) {
  const WholeCase cases[] = {
      {"3", true, 3},       {" 3", true, 3},
      {"+3", true, 3},      {"3abc", true, 3},
      {"3.7", true, 3},     {"12 3", true, 12},
      {"-123", true, -123}, {" \t\n\v\f\r42", true, 42},
      {"007", true, 7},     {"-0", true, 0},
      {"0x1A", true, 0},  // no hexadecimal: the 0 only
      {"", false, 0},       {"   ", false, 0},
      {"abc", false, 0},    {"-", false, 0},
      {"+ 5", false, 0},  // the digits must follow the sign at once
      {"+-5", false, 0},    {"--5", false, 0},
      {".5", false, 0},     {"x12", false, 0},
  };
  // The length reaches 8 characters beyond the end of the text, so it is the terminating NUL that
  // has to stop the parser.
  for (const WholeCase& c : cases) check_whole(c, std::strlen(c.text) + 8);
}

TEST(ParseWholeNumber, HoldsSigned32BitNumbersOnly) {
  // Each limit is paired with its neighbour one step outside. Leading zeros add nothing to the
  // value, so the longer "+0002147483647" still fits. 4294967299 is 2^32 + 3 and would come out as
  // 3 if it wrapped. The rows of nines are refused at their tenth digit, long before 64 bits could
  // overflow.
  const WholeCase cases[] = {
      {"2147483647", true, INT32_MAX},
      {"-2147483648", true, INT32_MIN},
      {"+0002147483647", true, INT32_MAX},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"4294967296", false, 0},  // 2^32 does not wrap round to 0
      {"4294967299", false, 0},
      {"99999999999999999999999", false, 0},
      {"-99999999999999999999999", false, 0},
  };
  // Here the length is exactly that of the text, so the bound ends the reading and not the NUL.
  for (const WholeCase& c : cases) check_whole(c, std::strlen(c.text));
}

TEST(ParseWholeNumber, LooksNoFurtherThanTheLengthOrANul) {
  // Blanks and signs count towards the length: "  12345" with length 4 leaves room for two digits
  // and gives 12, and "-5" with length 1 is a sign without a digit.
  struct Case {
    const char* text;
    size_t length;
    bool read;
    int32_t value;
  } cases[] = {
      {"12345678", 4, true, 1234}, {"  12345", 4, true, 12},
      {"   5", 3, false, 0},  // the digit lies beyond the length
      {"-5", 1, false, 0},         {"5", 0, false, 0},
      {"9999", 4, true, 9999},
  };
  for (const Case& c : cases) check_whole({c.text, c.read, c.value}, c.length);

  // A NUL ends the text before the length does.
  const char with_nul[] = {'1', '2', '\0', '3', '4'};
  int32_t value = UNTOUCHED;
  ASSERT_TRUE(parse_whole_number(with_nul, sizeof with_nul, &value));
  EXPECT_EQ(value, 12);
  const char nul_first[] = {' ', '\0', '5', '6'};
  // The 5 and 6 lie behind the NUL, so no digit is found, and `value` keeps the 12 from the parse
  // before.
  EXPECT_FALSE(parse_whole_number(nul_first, sizeof nul_first, &value));
  EXPECT_EQ(value, 12);
}

TEST(ParseDecimalNumber, ReadsTheDecimalGrammar) {
  // Most rows end in something that must stop the number without spoiling it: a unit, a comma, a
  // second point or a second exponent. In "1e" and "1e+" the exponent has no digits, so the number
  // is the 1 before it.
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"2.5", 2.5},    {"2.5 miles", 2.5}, {"  3", 3.0},     {"\t+3.", 3.0},
      {"-.5", -0.5},   {".5", 0.5},        {"0", 0.0},       {"10km", 10.0},
      {"1e3", 1000.0}, {"1E+2", 100.0},    {"2.5e-1", 0.25}, {"1e", 1.0},
      {"1e+", 1.0},    {"1.5ex", 1.5},     {"007.25", 7.25}, {"3,5", 3.0},
      {"1.2.3", 1.2},  {"-0", 0.0},        {"5 6", 5.0},     {"1e1e1", 10.0},
  };
  for (const Case& c : cases) {
    double value = -1;
    ASSERT_TRUE(parse_decimal_number(c.text, &value)) << c.text;
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
  }
}

TEST(ParseDecimalNumber, RefusesHexadecimalInfinityAndNan) {
  // Where the text begins with a 0, the 0 is the whole number.
  struct Case {
    const char* text;
    double value;
  } zero_first[] = {{"0x10", 0.0}, {"0X1p4", 0.0}, {"-0x1", 0.0}};
  // The x ends the number after the 0. "-0x1" gives negative zero, which compares equal to 0.0.
  for (const Case& c : zero_first) {
    double value = -1;
    ASSERT_TRUE(parse_decimal_number(c.text, &value)) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  const char* not_numbers[] = {
      "inf", "INF", "-inf", "infinity", "nan", "NAN", "-nan", "nan(1)", "x10",
      "",    "   ", "+",    "-",        ".",   "-.",  "+.e5", "e5",     "abc",
  };
  for (const char* text : not_numbers) {
    double value = -1;
    EXPECT_FALSE(parse_decimal_number(text, &value)) << text;
    // Refusal must come before the store, so the -1 set above has to survive.
    EXPECT_EQ(value, -1) << text;
  }
}

TEST(ParseDecimalNumber, ALongNumberIsReadWhole) {
  // 1 and 130 zeros, then e-129: 10, however long the text.
  const std::string ten = "1" + std::string(130, '0') + "e-129";
  // The 5 stands at decimal place 301, so the text is 5e-301 times 1e300, or 0.5. Dropping the
  // tail would give 0 instead.
  const std::string half = "0." + std::string(300, '0') + "5e300";
  const std::string digits = std::string(200, '0') + "7";
  // All three texts are longer than the parser's 128-character buffer and so take the way through
  // std::string.
  struct Case {
    const std::string& text;
    double value;
  } cases[] = {{ten, 10.0}, {half, 0.5}, {digits, 7.0}};
  for (const Case& c : cases) {
    double value = -1;
    size_t used = 0;
    ASSERT_TRUE(parse_decimal_number(c.text.c_str(), &value, &used));
    EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    // The texts have no blanks in front and nothing after the number, so the count must be the
    // full size.
    EXPECT_EQ(used, c.text.size());
  }
}

// A value out of range is still a number that was read: the parser returns true with what strtod
// gives, infinity above and zero below. A caller that needs a finite value has to test for it.
TEST(ParseDecimalNumber, ALargeExponentGivesInfinityAsTheConversionDoes) {
  double value = 0;
  ASSERT_TRUE(parse_decimal_number("1e999", &value));
  EXPECT_TRUE(std::isinf(value));
  ASSERT_TRUE(parse_decimal_number("1e-999", &value));
  EXPECT_EQ(value, 0.0);
}

}  // namespace

namespace {

// The writer adds no terminator, so the length comes from the returned end. The buffer suits
// widths up to NUMBER_BUFFER_SIZE.
std::string written_tenths(double value, int width) {
  char out[NUMBER_BUFFER_SIZE];
  char* end = write_tenths(out, value, width);
  return std::string(out, static_cast<size_t>(end - out));
}

// The expected text from the C library. `format` must take an int width and then a double, as
// "%*.1f" does.
std::string printed(const char* format, int width, double value) {
  char text[512];
  std::snprintf(text, sizeof text, format, width, value);
  return text;
}

// The fast writers must give exactly what the C library's conversions give,
// ties and the edges of the fast way included.
TEST(WriteTenths, WritesWhatPercentOneFWrites) {
  // 0.25 and 0.75 are exact in binary and thus true ties, which go to the even digit: 0.2 and 0.8.
  // 0.35 is stored slightly below its decimal value and must give 0.3, although 0.35 * 10 rounds
  // to exactly 3.5; such a product has to be left to the exact conversion.
  const double values[] = {
      0,         -0.0,    0.04,    0.05,     0.05000001,   0.15,          0.25,
      0.35,      0.75,    1.25,    2.45,     9.95,         9.94999,       99.95,
      999.95,    9999.94, 9999.95, 12345.66, 6.214,        3.107,         1e6,
      999999.96, 1.5e308, -3.25,   1e-300,   5.0 * 0.6214, 100.0 / 0.6214};
  for (double v : values) {
    // The shortest result, "0.0", has three characters, so 6 can pad while 1 and 0 must leave the
    // text as it is.
    for (int width : {6, 1, 0}) {
      SCOPED_TRACE(std::to_string(v) + " width " + std::to_string(width));
      // Every digit, however many: the row is made wide enough.
      std::string expected = printed("%*.1f", width, v);
      EXPECT_EQ(written_tenths(v, width), expected);
    }
  }
  // Distances of the grid in both units, and random values.
  uint64_t seed = 42;
  // The first half takes square roots up to about 44721, every second one scaled by 0.6214. The
  // second half divides the top 53 bits of the seed by 2^53, giving values from 0 up to 20000. The
  // fixed seed makes a failure repeatable.
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    double v = i < 100000 ? std::sqrt(static_cast<double>(seed % 2000000000u)) *
                                (i % 2 ? 0.6214 : 1.0)
                          : static_cast<double>(seed >> 11) /
                                9007199254740992.0 * 20000.0;
    ASSERT_EQ(written_tenths(v, 6), printed("%*.1f", 6, v)) << v;
  }
}

TEST(WriteFixed, WritesWhatPercentDotNFWritesAtEveryPlaceCount) {
  // Chosen to meet each way through fixed_number: 0.125 is a tie at two places, -0.0000004 rounds
  // to zero at six but keeps its sign, and 1e9 is too large for the fast way at any place count.
  const double values[] = {0,      -0.0,      0.0000005, -0.0000004,  0.005,
                           -0.005, 0.125,     2.675,     -2.675,      51.5,
                           -3.25,  53.123456, -1.999999, 999.9999995, 1e9,
                           -1e12,  1e-300,    1.5e308};
  // Zero places has no point to write and goes through the general conversion; 1 to 6 may take the
  // fast way.
  for (int places = 0; places <= 6; ++places) {
    for (double v : values) {
      for (int width : {0, 10}) {
        SCOPED_TRACE(std::to_string(v) + " places " + std::to_string(places) +
                     " width " + std::to_string(width));
        char text[512];
        std::snprintf(text, sizeof text, "%*.*f", width, places, v);
        std::string expected = text;
        char out[NUMBER_BUFFER_SIZE];
        char* end = write_fixed(out, v, places, width);
        EXPECT_EQ(std::string(out, static_cast<size_t>(end - out)), expected);
      }
    }
  }
  // Longitudes and latitudes, and distances, of either sign.
  uint64_t seed = 7;
  // Odd rounds give values within 180 of zero at six places, even rounds values within 1000 of
  // zero at two.
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    double v = (static_cast<double>(seed >> 11) / 9007199254740992.0 - 0.5) *
               (i % 2 ? 360.0 : 2000.0);
    int places = i % 2 ? 6 : 2;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    char out[64];
    char* end = write_fixed(out, v, places, 0);
    ASSERT_EQ(std::string(out, static_cast<size_t>(end - out)), text) << v;
  }
}

TEST(WriteWholeNumber, WritesWhatPercentDWrites) {
  const int32_t values[] = {0,    1,     9,  10,  99,        999,
                            1000, 13852, -1, -42, INT32_MAX, INT32_MIN};
  for (int32_t v : values) {
    // 1000 overflows width 3 and just fills width 4. INT32_MIN takes 11 characters, so 12 pads
    // every value and 0 pads none.
    for (int width : {3, 4, 0, 12}) {
      char out[32];
      char* end = write_whole_number(out, v, width);
      char expected[32];
      std::snprintf(expected, sizeof expected, "%*d", width, v);
      EXPECT_EQ(std::string(out, static_cast<size_t>(end - out)), expected);
    }
  }
}

}  // namespace
