/*
 * Checks how typed lines, menu choices and distances are read. Text is put into a temporary file
 * or, through ScriptedStdin, on standard input; the readers run on it until the input ends, and
 * their results and printed text are compared with literal values. The three line readers part
 * ways on characters beyond the limit: input_line gives them as the next line, while
 * input_whole_line and input_answer drop them. The two dialogues are judged by the accepted value
 * and by how many refusals came before it.
 */
#include "console/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "expected_texts.h"
#include "harness.h"

namespace {

// A stream holding `content`, as a text file or standard input would.
struct TextStream {
  std::FILE* file = std::tmpfile();
  explicit TextStream(const std::string& content) {
    std::fwrite(content.data(), 1, content.size(), file);
    // Writing leaves the position at the end of the file; a stream open for both also has to be
    // repositioned between a write and a read.
    std::rewind(file);
  }
  ~TextStream() { std::fclose(file); }
};

// Every line that input_line gives until the end of the stream.
std::vector<std::string> lines_of(const std::string& content) {
  TextStream s(content);
  std::vector<std::string> lines;
  // The one buffer serves every read: push_back makes a string of it, so a line already collected
  // is not touched by the next call.
  char buffer[LINE_BUFFER_SIZE];
  while (input_line(s.file, buffer) != nullptr) lines.push_back(buffer);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(InputLine, LinesOfAtMost99Characters) {
  const std::string s99(99, 'a');
  const std::string s150 = std::string(99, 'b') + std::string(51, 'c');
  // A line of exactly 99 characters comes back without its newline being used up, so that newline
  // gives an empty line before "next".
  EXPECT_EQ(lines_of(s99 + "\nnext\n"), (Lines{s99, "", "next"}));
  // 150 characters come as 99 and 51; the second part is below the limit and takes the newline
  // with it, so no empty line follows.
  EXPECT_EQ(lines_of(s150 + "\n"),
            (Lines{std::string(99, 'b'), std::string(51, 'c')}));
  // 98 characters are the most that still take their newline along in the same call.
  EXPECT_EQ(lines_of(std::string(98, 'd') + "\n"),
            (Lines{std::string(98, 'd')}));
  EXPECT_EQ(lines_of("\n\none\n"), (Lines{"", "", "one"}));
  // Text that the stream ends without a newline still counts as a line, while an empty stream
  // gives no line, not an empty one.
  EXPECT_EQ(lines_of("last line without end"),
            (Lines{"last line without end"}));
  EXPECT_EQ(lines_of(""), (Lines{}));
}

TEST(InputLine, CrLfIsOneLineEndAndALoneCrIsKept) {
  EXPECT_EQ(lines_of("one\r\ntwo\r\n\r\n"), (Lines{"one", "two", ""}));
  // Only a CR directly before the LF joins it: of the two before the first LF one stays in the
  // text, and so does the last CR, which the end of the stream follows.
  EXPECT_EQ(lines_of("a\rb\r\r\nc\r"), (Lines{"a\rb\r", "c\r"}));
  // The limit counts the characters after the pair is read as one.
  EXPECT_EQ(lines_of(std::string(98, 'e') + "\r\nf\r\n"),
            (Lines{std::string(98, 'e'), "f"}));
  // With 99 characters the whole pair is left over and gives one empty line, without a stray CR in
  // it.
  EXPECT_EQ(lines_of(std::string(99, 'g') + "\r\nh\r\n"),
            (Lines{std::string(99, 'g'), "", "h"}));
}

TEST(InputLine, EndOfStreamGivesNullAndLeavesTheBuffer) {
  TextStream s("x\n");
  char buffer[LINE_BUFFER_SIZE];
  ASSERT_NE(input_line(s.file, buffer), nullptr);
  // A known text in the buffer makes a write at the end of the stream visible, even a lone
  // terminator at its front.
  std::strcpy(buffer, "kept");
  EXPECT_EQ(input_line(s.file, buffer), nullptr);
  EXPECT_STREQ(buffer, "kept");
  EXPECT_EQ(input_line(s.file, buffer), nullptr);
  EXPECT_STREQ(buffer, "kept");
}

TEST(InputWholeLine, KeepsTheStartAndDropsTheRestOfTheLine) {
  TextStream s(std::string(60, 'n') + "\r\nshort\n\nend");
  char buffer[52];
  ASSERT_NE(input_whole_line(s.file, buffer, 51), nullptr);
  EXPECT_EQ(std::string(buffer), std::string(51, 'n'));
  ASSERT_NE(input_whole_line(s.file, buffer, 51), nullptr);
  EXPECT_STREQ(buffer, "short");
  ASSERT_NE(input_whole_line(s.file, buffer, 51), nullptr);
  EXPECT_STREQ(buffer, "");
  ASSERT_NE(input_whole_line(s.file, buffer, 51), nullptr);
  EXPECT_STREQ(buffer, "end");
  EXPECT_EQ(input_whole_line(s.file, buffer, 51), nullptr);
}

TEST(InputAnswer, TakesTheStartOfALineAndDropsItsRest) {
  const std::string s99(99, 'a');
  // The first answer has exactly 99 characters and, unlike with input_line, no empty answer
  // follows it. The second loses "tail", and the last one has no newline.
  ScriptedStdin input(s99 + "\n" + s99 + "tail\n\nnext\r\n" + s99);
  char buffer[LINE_BUFFER_SIZE];
  for (const std::string& expected :
       {s99, s99, std::string(), std::string("next"), s99}) {
    ASSERT_NE(input_answer(buffer), nullptr);
    EXPECT_EQ(std::string(buffer), expected);
  }
  EXPECT_EQ(input_answer(buffer), nullptr);
}

// Runs ask_choice(low, high) on the typed answers; returns what it printed.
std::string choice_dialogue(const std::string& answers, int low, int high,
                            int* result, bool* ended) {
  ScriptedStdin input(answers);
  CapturedStdout captured;
  *ended = false;
  *result = ask_choice(low, high, ended);
  return captured.finish();
}

TEST(AskChoice, AcceptsTheRangeAndZeroAndRefusesTheRest) {
  // `refused` is the number of range messages before `result` is accepted. In the fifth-from-last
  // kind of script, "5\n-2\n\n  \nabc\n1\n", the values above and below the range, the empty line,
  // the blanks and the letters give five, then 1 is taken. 4294967299 is 2^32 + 3, which would
  // pass as 3 if cut to 32 bits.
  struct Case {
    std::string answers;
    int refused;
    int result;
  } cases[] = {
      {"3\n", 0, 3},
      {" 3\n", 0, 3},
      {"+3\n", 0, 3},
      {"3abc\n", 0, 3},
      {"0\n", 0, 0},
      {"4\n", 0, 4},
      {"5\n-2\n\n  \nabc\n1\n", 5, 1},
      {"99999999999\n4294967299\n2\n", 2, 2},
      // The tail of a long answer is not the next answer.
      {std::string(99, 'x') + "0\n2\n", 1, 2},
      {std::string(99, ' ') + "3\n1\n", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    int result = -1;
    bool ended = true;
    std::string out = choice_dialogue(c.answers, 1, 4, &result, &ended);
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(ended);
    std::string refusals;
    for (int i = 0; i < c.refused; ++i)
      refusals += expected::range_message(1, 4);
    EXPECT_EQ(out, refusals);
  }
  // Another upper limit shows that both the check and the message follow the arguments: 8 is
  // refused and 7 accepted, while 0 passes without a message below a range that starts at 1.
  int result = -1;
  bool ended = true;
  EXPECT_EQ(choice_dialogue("0\n", 1, 7, &result, &ended), "");
  EXPECT_EQ(result, 0);
  EXPECT_EQ(choice_dialogue("8\n7\n", 1, 7, &result, &ended),
            expected::range_message(1, 7));
  EXPECT_EQ(result, 7);
}

TEST(AskChoice, EndOfInputGivesZeroAtOnce) {
  for (const char* answers : {"", "9\n", "x"}) {
    SCOPED_TRACE(answers);
    int result = -1;
    bool ended = false;
    std::string out = choice_dialogue(answers, 1, 4, &result, &ended);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(ended);
    // The unterminated "x" is still an answer and is refused once before the end is met; the empty
    // script has nothing to refuse.
    EXPECT_EQ(count_occurrences(out, expected::range_message(1, 4)),
              answers[0] == '\0' ? 0 : 1);
  }
}

// The refusal carries its own prompt, so the question itself is printed once only.
const std::string DISTANCE_REFUSED =
    "Invalid numerical input; please try again (0 to exit) : ";

TEST(AskDistance, ReadsInTheCurrentUnitAndGivesKilometres) {
  // `km` is the result in kilometres whatever the unit typed: 10 miles are 10 / 0.6214, about
  // 16.09. An empty line gives 0 at first but is refused after a refused number, as the fourth
  // refusal after "1e999" shows. Input that ends after a refusal gives 0.
  struct Case {
    Unit units;
    std::string answers;
    int refused;
    double km;
  } cases[] = {
      {Unit::km, "2.5\n", 0, 2.5},
      {Unit::km, "0\n", 0, 0},
      {Unit::km, "\n", 0, 0},
      {Unit::km, "   \n", 0, 0},
      {Unit::km, "7 km\n", 0, 7},
      {Unit::miles, "10\n", 0, 10 / 0.6214},
      // A refused negative number stays held, so RETURN is refused next.
      {Unit::km, "-1\n\nabc\n5\n", 3, 5},
      {Unit::km, "inf\nnan\n1e999\n\n3\n", 4, 3},
      // Finite in miles, beyond every double in kilometres.
      {Unit::miles, "1.5e308\n3\n", 1, 3 / 0.6214},
      {Unit::km, "1.5e308\n", 0, 1.5e308},
      {Unit::km, "", 0, 0},
      {Unit::km, "-4\n", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    double km = -1;
    std::string out;
    {
      ScriptedStdin input(c.answers);
      CapturedStdout captured;
      km = ask_distance(c.units);
      out = captured.finish();
    }
    // The tolerance is absolute: neighbouring doubles near 1.5e308 lie much further apart than
    // 1e-9, so that case asks for the exact value.
    EXPECT_NEAR(km, c.km, 1e-9);
    std::string expected_out = c.units == Unit::km
                                   ? "What distance (km)? : "
                                   : "What distance (miles)? : ";
    for (int i = 0; i < c.refused; ++i) expected_out += DISTANCE_REFUSED;
    EXPECT_EQ(out, expected_out);
  }
}

}  // namespace
