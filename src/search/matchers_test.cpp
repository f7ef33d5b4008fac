// The four name matchers on names held as a parish holds them (45 characters,
// space-padded): which names match, and the sign of a mismatch, which the
// binary search follows for the exact and start-of-name matchers.
#include "search/matchers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gazetteer/parish.h"
#include "search/search_kind.h"

namespace {

// The name as a parish holds it: padded with spaces to the field's width.
std::string field(const std::string& text) {
  std::string s = text;
  s.resize(NAME_WIDTH, ' ');
  return s;
}

enum Outcome { MATCH, BEFORE, AFTER, MISMATCH };

// BEFORE: the query sorts before the name (negative); AFTER: after it
// (positive); MISMATCH: any non-zero result.
bool has_outcome(int result, Outcome outcome) {
  switch (outcome) {
    case MATCH:
      return result == 0;
    case BEFORE:
      return result < 0;
    case AFTER:
      return result > 0;
    case MISMATCH:
      return result != 0;
  }
  return false;
}

struct MatchCase {
  std::string name;  // the name's text, padded by field()
  std::string query;
  Outcome outcome;
};

void check_cases(MatchFn matcher, const std::vector<MatchCase>& cases) {
  for (const MatchCase& c : cases) {
    std::string name = field(c.name);
    int result = matcher(name.c_str(), c.query.c_str());
    EXPECT_TRUE(has_outcome(result, c.outcome))
        << "name \"" << c.name << "\" (" << c.name.size() << " chars), query \""
        << c.query << "\" (" << c.query.size() << " chars): result " << result;
  }
}

const std::string NAME_44(44, 'K');
const std::string NAME_45 = std::string(44, 'K') + "L";

TEST(MatchExactName, MatchesTheNameFollowedByPaddingOnly) {
  check_cases(match_exact_name,
              {
                  {"BATH", "BATH", MATCH},
                  {"BATH", "BATH ", MATCH},  // the two after it are padding
                  {"BATH ABBEY", "BATH", BEFORE},
                  {"BATHAMPTON", "BATH", BEFORE},
                  {"ABBEY", "BATH", AFTER},
                  {"CHURCH", "BATH", BEFORE},
                  {"ST MARY CHURCH", "ST MARY", BEFORE},
                  {"ST MARYLEBONE", "ST MARY", BEFORE},
                  {"BATH ABBEY", "BATH ABBEY", MATCH},
                  {"BATH", "BAT", BEFORE},  // the name goes on without a space
                  {"BATH", "BATHS", AFTER},
                  // Two spaces inside a name end its text for this matcher.
                  {"LONG  ASHTON", "LONG", MATCH},
                  {"LONG  ASHTON", "LONG  ASHTON", MATCH},
                  {"LONG ASHTON", "LONG", BEFORE},
              });
}

TEST(MatchExactName, NamesThatFillTheFieldAreFound) {
  check_cases(match_exact_name,
              {
                  {NAME_44, NAME_44, MATCH},
                  {NAME_45, NAME_45, MATCH},
                  // A query cut short of a full name still does not match.
                  {NAME_45, NAME_44, BEFORE},
                  {NAME_44, std::string(43, 'K'), BEFORE},
                  // Longer than the field: never a match, and sorts after.
                  {NAME_45, NAME_45 + "X", AFTER},
                  {NAME_44, NAME_44 + "  ", AFTER},
              });
}

TEST(MatchExactName, NeverMatchesALowerCaseName) {
  check_cases(match_exact_name, {{"bath", "BATH", BEFORE}});
}

TEST(MatchExactName, ComparesBytesAbove127AsUnsigned) {
  // 0xC9 sorts after every ASCII letter; a signed comparison would put it
  // before them.
  check_cases(match_exact_name, {
                                    {"\xC9GLISE", "ZED", BEFORE},
                                    {"ZED", "\xC9GLISE", AFTER},
                                    {"\xC9GLISE", "\xC9GLISE", MATCH},
                                });
}

TEST(MatchNameStart, MatchesEveryNameThatBeginsWithTheQuery) {
  check_cases(match_name_start,
              {
                  {"BATH", "BATH", MATCH},
                  {"BATH ABBEY", "BATH", MATCH},
                  {"BATHAMPTON", "BATH", MATCH},
                  {"BATH", "B", MATCH},
                  {"BATH", "BATH ", MATCH},  // the padding is part of the name
                  {"ABBEY", "BATH", AFTER},
                  {"CHURCH", "BATH", BEFORE},
                  {"BAT", "BATH", AFTER},
                  {"bath", "BATH", BEFORE},
                  {NAME_45, NAME_45, MATCH},
                  {NAME_45, NAME_45 + "X", AFTER},
                  {"\xC9GLISE", "ZED", BEFORE},
                  {"ZED", "\xC9", AFTER},
              });
}

TEST(MatchSubstring, FindsTheQueryAnywhereInTheField) {
  check_cases(match_substring,
              {
                  {"BATH", "ATH", MATCH},
                  {"BATHAMPTON", "ATH", MATCH},
                  {"BATH ABBEY", "ABBEY", MATCH},
                  {"ABBEY", "ABBEY", MATCH},
                  {"BATH", "B", MATCH},
                  {"BATH", "BATH ", MATCH},  // reaches into the padding
                  {"BATH", "H" + std::string(41, ' '), MATCH},
                  {"LONG  ASHTON", "G  A", MATCH},
                  {"CHURCH", "ABBEY", MISMATCH},
                  {"BATH", "BATHS", MISMATCH},
                  {"bath abbey", "ABBEY", MISMATCH},
                  {"\xC9GLISE", "\xC9GL", MATCH},
                  {NAME_45, NAME_45, MATCH},
                  // The field holds 45 characters, so 46 never fit in it.
                  {NAME_45, NAME_45 + " ", MISMATCH},
                  {"", std::string(46, ' '), MISMATCH},
                  {"", std::string(45, ' '), MATCH},
              });
}

TEST(MatchSubstring, AnEmptyNameMatchesNothing) {
  const char empty[NAME_WIDTH + 1] = {};
  EXPECT_EQ(match_substring(empty, "A"), -1);
  EXPECT_EQ(match_substring(empty, ""), -1);
}

TEST(MatchSoundex, ComparesTheCodesOfNameAndQuery) {
  check_cases(match_soundex,
              {
                  {"SMEETH", "SMITH", MATCH},  // S530 both
                  {"SNAITH", "SMITH", MATCH},
                  {"SMEETON WESTERBY", "SMITH", MISMATCH},  // S535
                  {"BATH", "BOOTH", MATCH},                 // B300
                  // Both sides are coded after upper-casing.
                  {"smeeth", "SMITH", MATCH},
                  {"SMEETH", "smith", MATCH},
                  {"BATH", "SMITH", BEFORE},  // B300 against S530
                  {"SMEETH", "BATH", AFTER},
                  // A code typed as the query is coded as text: S000.
                  {"SMEETH", "S530", MISMATCH},
                  {"S", "S530", MATCH},
                  // Two empty codes are equal.
                  {"123", "4-5", MATCH},
                  {"BATH", "123", AFTER},
              });
}

TEST(MatcherFor, EachSearchTypeHasItsMatcherAndItsWayOfReading) {
  const struct {
    SearchType type;
    MatchFn matcher;
    bool indexed;
  } cases[] = {
      {SearchType::exact, match_exact_name, true},
      {SearchType::substring, match_substring, false},
      {SearchType::start, match_name_start, true},
      {SearchType::soundex, match_soundex, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(matcher_for(c.type), c.matcher);
    EXPECT_EQ(is_indexed(c.type), c.indexed);
  }
}

TEST(Upcase, ChangesOnlyTheLettersAToZ) {
  const struct {
    const char* text;
    const char* upper;
  } cases[] = {
      {"bath abbey", "BATH ABBEY"},
      {"St. Mary-le-Bow 2", "ST. MARY-LE-BOW 2"},
      {"az AZ `{@[", "AZ AZ `{@["},  // the bytes either side of a-z stay
      {"\xE9glise", "\xE9GLISE"},    // bytes above 127 stay
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    upcase(text.data());
    EXPECT_EQ(text, c.upper);
  }
}

}  // namespace
