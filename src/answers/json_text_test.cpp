#include "answers/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(&out, text);
  return out;
}

std::string json_number(double value, int places) {
  std::string out;
  append_json_number(&out, value, places);
  return out;
}

TEST(JsonString, EscapesAsJsonWritersDoAndKeepsUtf8) {
  const std::string texts[] = {
      "",
      "BATH",
      "ST. MARY'S, \"OLD\" TOWN",
      "back\\slash",
      std::string("\b\f\n\r\t\x01\x1f", 7),
      std::string("nul\0inside", 10),
      "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",  // e acute, euro sign, an emoji
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(json_string(text), nlohmann::json(text).dump());
  }
}

// Beyond what JSON asks: DEL and the C1 controls, which a terminal obeys,
// are escaped too, and read back as they were.
TEST(JsonString, DelAndC1ControlsAreEscapes) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"\x7f", "\"\\u007f\""},
      {"\xC2\x80", "\"\\u0080\""},
      {"\xC2\x9B"
       "2J",
       "\"\\u009b2J\""},
      {"A\xC2\x9F\xC2\xA0Z", "\"A\\u009f\xC2\xA0Z\""},  // no-break space kept
      {"\xC3\xA9\x7f\xC2\x85", "\"\xC3\xA9\\u007f\\u0085\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    std::string out = json_string(c.text);
    EXPECT_EQ(out, c.expected);
    ASSERT_TRUE(nlohmann::json::accept(out));
    EXPECT_EQ(nlohmann::json::parse(out).get<std::string>(), c.text);
  }
}

TEST(JsonString, BytesOutsideUtf8BecomeTheReplacementCharacter) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // U+FFFD as its three UTF-8 bytes. One stands for each rejected byte, not for each bad sequence,
  // so the three bytes of the surrogate give three of them.
  const std::string fffd = "\xEF\xBF\xBD";
  const Case cases[] = {
      {"A\xE9Z", "\"A" + fffd + "Z\""},                    // Latin-1 byte
      {"\xC3", "\"" + fffd + "\""},                        // sequence cut short
      {"\xC0\xAF", "\"" + fffd + fffd + "\""},             // overlong
      {"\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\""},  // surrogate
      {"\xF4\x90\x80\x80", "\"" + fffd + fffd + fffd + fffd + "\""},
      {"\x80 ok", "\"" + fffd + " ok\""},
  };
  for (const Case& c : cases) {
    std::string out = json_string(c.text);
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(nlohmann::json::accept(out)) << out;
  }
}

TEST(JsonNumber, TheShortestFormOfTheRoundedValue) {
  struct Case {
    double value;
    int places;
    const char* expected;
  };
  const Case cases[] = {
      {10, 2, "10.0"},
      {16.0934, 2, "16.09"},
      {0, 2, "0.0"},
      {-0.0, 6, "-0.0"},
      {-0.0000001, 6, "-0.0"},
      {51.3811237, 6, "51.381124"},
      {-2.3599999, 6, "-2.36"},
      {0.00001, 6, "1e-05"},
      {-0.000045, 6, "-4.5e-05"},
      {0.0001, 6, "0.0001"},
      {3.005, 0, "3.0"},
      {1e20, 2, "1e+20"},
      // The extremes: no product overflows, and what JSON cannot write is
      // null.
      {1e308, 2, "1e+308"},
      {-1.7976931348623157e308, 6, "-1.7976931348623157e+308"},
      {5e-324, 6, "0.0"},
      {HUGE_VAL, 2, "null"},
      {-HUGE_VAL, 2, "null"},
      {std::nan(""), 6, "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_number(c.value, c.places), c.expected) << c.value;
  }
}

// A value as it was given, unrounded: what reads back as exactly that
// value, in the fewest digits.
TEST(JsonNumber, AGivenValueInItsShortestExactForm) {
  struct Case {
    double value;
    const char* expected;
  };
  const Case cases[] = {
      {10, "10.0"},           {16.09, "16.09"},
      {12.345, "12.345"},     {0.001, "0.001"},
      {1e17, "1e+17"},        {1e17 / 0.6214 * 0.6214, "9.999999999999998e+16"},
      {1e308, "1e+308"},      {5e-324, "5e-324"},
      {-0.0, "-0.0"},         {HUGE_VAL, "null"},
      {std::nan(""), "null"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_json_shortest(&out, c.value);
    EXPECT_EQ(out, c.expected) << c.value;
  }
}

// Over the values the answers hold (distances, degrees, radii): the text
// reads back as the rounded double, and is never longer than a JSON
// library's, whose digits are at times longer than needed
// (-39.423291999999996 for -39.423292).
TEST(JsonNumber, ReadsBackAsTheRoundedValueInTheFewestDigits) {
  uint64_t seed = 3;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    // The shift leaves 53 bits, as many as a double holds exactly, and dividing by 2^53 gives a
    // value from 0 up to but not including 1.
    double unit = static_cast<double>(seed >> 11) / 9007199254740992.0;
    int places = i % 2 ? 6 : 2;
    // The third kind runs from tiny values, many of which round to zero, up to nearly 2^39, past
    // the 1e9 where the exact fixed form gives way to append_shortest. As `places` goes by i % 2
    // and the kind by i % 3, each kind meets both roundings.
    double value = i % 3 == 0 ? (unit - 0.5) * 360
                   : i % 3 == 1
                       ? unit * 2000
                       : std::ldexp(unit, static_cast<int>(i % 80) - 40);
    double scale = std::pow(10.0, places);
    double rounded = std::round(value * scale) / scale;
    std::string text = json_number(value, places);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), rounded) << text;
    ASSERT_LE(text.size(), nlohmann::json(rounded).dump().size()) << text;
    // Without a point or an exponent a reader would take the number for an integer.
    ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
  }
}

}  // namespace
