#include "files/file_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "harness.h"

namespace {

struct Case {
  const char* what;
  std::string input;
  TextBounds bounds;
  bool read;  // whole, within the bounds
  bool too_many_lines;
  bool too_many_bytes;
  long long_line;
};

TextBounds bounds(size_t max_line, long lines, size_t bytes) {
  TextBounds b;
  b.max_line = max_line;
  b.max_input_lines = lines;
  b.max_input_bytes = bytes;
  return b;
}

// Standard input within and beyond its bounds: the lines that count are
// those with more than blanks (a CR counts as blank only before the line
// feed), and the first byte beyond a bound ends the read.
TEST(TextInput, StandardInputIsReadWithinItsBounds) {
  const std::string big(300000, 'x');
  const Case cases[] = {
      {"as many lines as allowed", "A\nB\nC\n", bounds(0, 3, 1000), true, false,
       false, 0},
      {"one line more", "A\nB\nC\nD\n", bounds(0, 3, 1000), false, true, false,
       0},
      {"one line more, without a line end", "A\nB\nC\nD", bounds(0, 3, 1000),
       false, true, false, 0},
      {"blank lines do not count", "A\n\n  \t\n \r\nB\n\r\nC\n  ",
       bounds(0, 3, 1000), true, false, false, 0},
      {"a CR before more of its line is text", "A\n\rX\nB\nC\n",
       bounds(0, 3, 1000), false, true, false, 0},
      {"a CR after a CR is text", "\r\r\nB\nC\nD\n", bounds(0, 3, 1000), false,
       true, false, 0},
      {"as many bytes as allowed", "0123456789", bounds(0, 0, 10), true, false,
       false, 0},
      {"one byte more", "0123456789A", bounds(0, 0, 10), false, false, true, 0},
      {"blank lines up to the bytes", std::string(40, '\n'), bounds(8, 1, 40),
       true, false, false, 0},
      {"blank lines beyond the bytes", std::string(41, '\n'), bounds(8, 1, 40),
       false, false, true, 0},
      {"many reads, as many bytes as allowed", big, bounds(0, 1, big.size()),
       true, false, false, 0},
      {"a line too long", "ABC\nABCDE\n", bounds(4, 3, 1000), false, false,
       false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedStdin in(c.input);
    FileInput input;
    EXPECT_EQ(read_text_input("-", c.bounds, &input), c.read) << input.error;
    EXPECT_EQ(input.too_many_lines, c.too_many_lines);
    EXPECT_EQ(input.too_many_bytes, c.too_many_bytes);
    EXPECT_EQ(input.long_line, c.long_line);
    if (c.read) {
      EXPECT_EQ(input.content, c.input);
    }
    // The text's room never grows beyond the bound on bytes.
    EXPECT_LE(input.content.capacity(),
              std::max<size_t>(c.bounds.max_input_bytes, 15));
  }
}

// The bounds on lines and bytes are standard input's; a regular file is
// read whole, its lines bounded as ever.
TEST(TextInput, ARegularFileHasNoBoundOnLinesOrBytes) {
  TempDir dir;
  const std::string text = "A\nB\nC\nD\nE\n";
  write_file(dir.file("names.txt"), text);
  FileInput input;
  EXPECT_TRUE(read_text_input(dir.file("names.txt"), bounds(4, 3, 4), &input));
  EXPECT_EQ(input.content, text);
  write_file(dir.file("long.txt"), "A\nABCDE\n");
  FileInput long_line;
  EXPECT_FALSE(
      read_text_input(dir.file("long.txt"), bounds(4, 3, 4), &long_line));
  EXPECT_EQ(long_line.long_line, 2);
}

}  // namespace
