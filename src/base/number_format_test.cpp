// The one conversion of numbers into text: fixed forms as the C library's
// "%.*f" writes them for every double, the extremes included, whole numbers
// as "%lld", and the shortest digits that read back exactly.
#include "base/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

using limits = std::numeric_limits<double>;

std::string printed_fixed(double value, int places) {
  char text[512];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

// Values at the edges of what a double holds and of the fast way: ties,
// signed zeros, the largest and smallest, subnormals, and those that are
// not finite.
const double EXTREMES[] = {0,
                           -0.0,
                           0.125,
                           -2.675,
                           0.05,
                           999999999.95,
                           1e17,
                           1e17 / 0.6214 * 0.6214,
                           1e44,
                           1e308,
                           limits::max(),
                           -limits::max(),
                           limits::min(),
                           limits::denorm_min(),
                           -limits::denorm_min(),
                           limits::infinity(),
                           -limits::infinity(),
                           limits::quiet_NaN(),
                           -limits::quiet_NaN()};

TEST(FixedNumber, WritesWhatPercentDotNFWritesForEveryDouble) {
  for (double v : EXTREMES) {
    for (int places = 0; places <= MAX_PLACES; ++places) {
      SCOPED_TRACE(printed_fixed(v, 20) + " places " + std::to_string(places));
      NumberText number = fixed_number(v, places);
      EXPECT_LE(number.size, NUMBER_BUFFER_SIZE);
      EXPECT_EQ(number.text(), printed_fixed(v, places));
    }
  }
  // Places beyond the range are held to it, never past the room.
  EXPECT_EQ(fixed_number(-limits::max(), 400).text(),
            printed_fixed(-limits::max(), MAX_PLACES));
  EXPECT_EQ(fixed_number(2.5, -3).text(), "2");
  // Random bit patterns: every kind of double, at the places the writers
  // use.
  uint64_t seed = 2024;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    double v;
    std::memcpy(&v, &seed, sizeof v);
    int places = static_cast<int>(seed >> 60) % 8;
    ASSERT_EQ(fixed_number(v, places).text(), printed_fixed(v, places))
        << places;
  }
}

TEST(TrimmedNumber, NoZerosAfterTheLastDigitNorASignOnZero) {
  const struct {
    double value;
    int places;
    const char* text;
  } cases[] = {
      {2.5, 3, "2.5"},       {10, 2, "10"},
      {0.1999, 3, "0.2"},    {-0.5, 1, "-0.5"},
      {-0.0001, 3, "0"},     {-0.0, 2, "0"},
      {1242.8, 1, "1242.8"}, {1e20, 0, "100000000000000000000"},
      {1e-300, 7, "0"},      {-1e-300, 7, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trimmed_number(c.value, c.places).text(), c.text) << c.value;
  }
}

TEST(WholeNumber, WritesWhatPercentLldWrites) {
  const int64_t values[] = {0,         7,         -7,        10,
                            INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
  for (int64_t v : values) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%lld", static_cast<long long>(v));
    EXPECT_EQ(whole_number(v).text(), expected);
  }
}

TEST(ShortestDigits, TheFewestDigitsThatReadBackExactly) {
  struct Case {
    double value;
    const char* digits;
    int point;
    bool negative;
  } cases[] = {
      {1e17, "1", 18, false},
      {1e17 / 0.6214 * 0.6214, "9999999999999998", 17, false},
      {0.1, "1", 0, false},
      {-2.5, "25", 1, true},
      {16.09, "1609", 2, false},
      {1e-5, "1", -4, false},
      {0, "0", 1, false},
      {-0.0, "0", 1, true},
      {limits::max(), "17976931348623157", 309, false},
      {limits::denorm_min(), "5", -323, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    ShortestDigits shortest;
    ASSERT_TRUE(shortest_digits(c.value, &shortest));
    EXPECT_EQ(shortest.digits.text(), c.digits);
    EXPECT_EQ(shortest.point, c.point);
    EXPECT_EQ(shortest.negative, c.negative);
  }
  for (double v :
       {limits::infinity(), -limits::infinity(), limits::quiet_NaN()}) {
    ShortestDigits shortest;
    EXPECT_FALSE(shortest_digits(v, &shortest));
    EXPECT_EQ(shortest.digits.size, 0u);
  }
  // Random finite doubles: the digits read back as the value, and one digit
  // fewer, rounded as the C library rounds, does not.
  uint64_t seed = 99;
  for (int i = 0; i < 100000; ++i) {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    double v;
    std::memcpy(&v, &seed, sizeof v);
    if (!std::isfinite(v)) continue;
    ShortestDigits shortest;
    ASSERT_TRUE(shortest_digits(v, &shortest));
    std::string text = (shortest.negative ? "-0." : "0.") +
                       std::string(shortest.digits.text()) + "e" +
                       std::to_string(shortest.point);
    ASSERT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    const int count = static_cast<int>(shortest.digits.size);
    if (count > 1) {
      char fewer[64];
      std::snprintf(fewer, sizeof fewer, "%.*e", count - 2, v);
      ASSERT_NE(std::strtod(fewer, nullptr), v) << fewer;
    }
  }
}

}  // namespace
