// The automaton of many substrings against the plain search of each one:
// patterns that overlap, that lie inside each other, that repeat, that are
// empty, and texts made of few letters so that they meet often.
#include "search/substring_automaton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The patterns that occur in `text`, one by one.
std::vector<uint32_t> each_pattern_in(const std::vector<std::string>& patterns,
                                      const std::string& text) {
  std::vector<uint32_t> found;
  for (size_t p = 0; p < patterns.size(); ++p) {
    bool occurs = patterns[p].empty()
                      ? !text.empty()
                      : text.find(patterns[p]) != std::string::npos;
    if (occurs) found.push_back(static_cast<uint32_t>(p));
  }
  return found;
}

TEST(SubstringAutomaton, FindsWhatTheSearchOfEachPatternFinds) {
  struct Case {
    const char* what;
    std::vector<std::string> patterns;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"inside each other",
       {"A", "AB", "BAB", "ABAB", "B", "ABABAB"},
       {"", "A", "B", "ABA", "BABA", "ABABAB", "CCCC", "ABABABA"}},
      {"the same pattern twice, and an empty one",
       {"CHURCH", "", "CHURCH", "CH"},
       {"", " ", "CHURCH END", "CHURC", "ST CHAD"}},
      {"a pattern that is the end of another",
       {"WICK", "ICK", "K", "HAMWICK"},
       {"BERWICK", "HAMWICKS", "KIRK", "HAMWIC"}},
      {"bytes beyond ASCII and punctuation",
       {"ST. ", "\xC3\xB4", "'S"},
       {"ST. IVES", "YNYS M\xC3\xB4N", "ST MARY'S", "'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SubstringAutomaton automaton(c.patterns);
    std::vector<uint32_t> found;
    for (const std::string& text : c.texts) {
      SCOPED_TRACE(text);
      automaton.find_in(text.data(), text.size(), &found);
      EXPECT_EQ(found, each_pattern_in(c.patterns, text));
    }
  }
}

// Every text of up to six letters of A, B and C against patterns of up to
// three of them: each pattern met in every place it can stand.
TEST(SubstringAutomaton, EveryShortTextOfThreeLetters) {
  std::vector<std::string> patterns;
  for (const char* p :
       {"A", "B", "AA", "AB", "BA", "ABC", "CAB", "BCA", "CCC", "ACA", "BB"}) {
    patterns.push_back(p);
  }
  SubstringAutomaton automaton(patterns);
  std::vector<uint32_t> found;
  std::vector<std::string> texts = {""};
  for (int length = 1; length <= 6; ++length) {
    std::vector<std::string> longer;
    for (const std::string& text : texts) {
      if (static_cast<int>(text.size()) != length - 1) continue;
      for (char c : {'A', 'B', 'C'}) longer.push_back(text + c);
    }
    for (const std::string& text : longer) {
      automaton.find_in(text.data(), text.size(), &found);
      ASSERT_EQ(found, each_pattern_in(patterns, text)) << text;
    }
    texts.insert(texts.end(), longer.begin(), longer.end());
  }
}

}  // namespace
