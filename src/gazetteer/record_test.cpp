#include "gazetteer/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "base/number_text.h"
#include "harness.h"

namespace {

Parish decoded(const std::string& line) {
  Parish p;
  std::memset(&p, 0x55, sizeof p);
  decode_record(line.data(), &p);
  return p;
}

TEST(DecodeRecord, TextFieldsAreCopiedAsStored) {
  const std::string name45 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghij-0123456";
  ASSERT_EQ(name45.size(), 45u);
  Parish p = decoded(record_line(name45, "KEN", "Xy ", "TQ1234", 553, 150));
  EXPECT_EQ(std::string(p.name), name45);
  EXPECT_EQ(p.name[45], '\0');
  EXPECT_STREQ(p.county, "KEN");
  EXPECT_STREQ(p.county2, "Xy ");
  EXPECT_STREQ(p.map_ref, "TQ1234");

  // Short texts keep their padding; case and bytes above 127 stay as they are.
  Parish q = decoded(record_line("St. \xc9glise", "ab", "", "x", 1, 2));
  EXPECT_EQ(std::string(q.name), "St. \xc9glise" + std::string(35, ' '));
  EXPECT_STREQ(q.county, "ab ");
  EXPECT_STREQ(q.county2, "   ");
  EXPECT_STREQ(q.map_ref, "x     ");
}

TEST(DecodeRecord, CoordinatesReadAsWholeNumbers) {
  struct Case {
    const char* field;
    int32_t value;
  } cases[] = {
      {"  42", 42},   {"-123", -123}, {"12 3", 12}, {"  +7", 7},   {" -05", -5},
      {"9999", 9999}, {"0   ", 0},    {"7abc", 7},  {"\t 12", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Parish p =
        decoded(record_line("A", "AAA", "BBB", "SU0000", c.field, "  10"));
    EXPECT_TRUE(p.grid_known);
    EXPECT_EQ(p.grid_x, c.value);
    EXPECT_EQ(p.grid_y, 10);
  }
}

TEST(DecodeRecord, FieldWithoutDigitsMakesThePositionUnknown) {
  const char* no_digits[] = {"    ", "  - ", "+  7", "abcd", " x12"};
  for (const char* field : no_digits) {
    SCOPED_TRACE(field);
    EXPECT_FALSE(
        decoded(record_line("A", "A", "A", "A", field, "  10")).grid_known);
    EXPECT_FALSE(
        decoded(record_line("A", "A", "A", "A", "  10", field)).grid_known);
  }
}

TEST(DecodeRecord, UnknownFieldDoesNotCarryThePreviousCoordinate) {
  // One working record reused for every line, as a scan does.
  Parish working;
  decode_record(record_line("FIRST", "A", "A", "A", 100, 200).data(), &working);
  ASSERT_TRUE(working.grid_known);
  ASSERT_EQ(working.grid_x, 100);

  decode_record(record_line("SECOND", "A", "A", "A", "    ", " 300").data(),
                &working);
  EXPECT_FALSE(working.grid_known);
  EXPECT_STREQ(working.name, ("SECOND" + std::string(39, ' ')).c_str());

  decode_record(record_line("THIRD", "A", "A", "A", "  50", "    ").data(),
                &working);
  EXPECT_FALSE(working.grid_known);

  decode_record(record_line("FOURTH", "A", "A", "A", "  -1", "   2").data(),
                &working);
  EXPECT_TRUE(working.grid_known);
  EXPECT_EQ(working.grid_x, -1);
  EXPECT_EQ(working.grid_y, 2);
}

TEST(DecodeRecord, CoordinateNeverReadsPastItsFourCharacters) {
  // Digits run on from grid_x into grid_y, and from grid_y into the line end.
  std::string line = record_line("A", "A", "A", "A", "  12", "3456");
  line[65] = '7';
  line[66] = '8';
  Parish p = decoded(line);
  EXPECT_EQ(p.grid_x, 12);
  EXPECT_EQ(p.grid_y, 3456);
}

// The coordinate reader of the scan reads every four-character field as the
// program's whole-number reader does: blanks, signs, digits, other bytes
// and NULs in every place.
TEST(DecodeCoordinate, ReadsEveryFieldAsTheWholeNumberReaderDoes) {
  const char bytes[] = {' ', '\t', '\r', '+', '-', '0', '7', '9', 'x', '\0'};
  constexpr int N = sizeof bytes;
  for (int i = 0; i < N * N * N * N; ++i) {
    char field[COORD_WIDTH] = {bytes[i % N], bytes[i / N % N],
                               bytes[i / N / N % N], bytes[i / N / N / N]};
    int32_t expected = -12345;
    int32_t got = -12345;
    bool expected_read = parse_whole_number(field, COORD_WIDTH, &expected);
    ASSERT_EQ(decode_coordinate(field, &got), expected_read)
        << std::string(field, COORD_WIDTH);
    ASSERT_EQ(got, expected) << std::string(field, COORD_WIDTH);
  }
}

TEST(DecodeRecord, NulInsideATextFieldEndsThatFieldOnly) {
  std::string line = record_line("ABCDEFGH", "KEN", "SUR", "TQ1234", 5, 6);
  line[3] = '\0';   // inside the name
  line[46] = '\0';  // inside county
  line[51] = '\0';  // first byte of map_ref
  Parish p = decoded(line);
  EXPECT_STREQ(p.name, "ABC");
  EXPECT_STREQ(p.county, "K");
  EXPECT_STREQ(p.county2, "SUR");
  EXPECT_STREQ(p.map_ref, "");
  EXPECT_EQ(p.grid_x, 5);
  EXPECT_EQ(p.grid_y, 6);
}

// At every place of the name and the map reference, a NUL ends the text,
// and every byte after it, to the field's end, is zero.
TEST(DecodeRecord, ANulAnywhereLeavesTheRestOfTheFieldZero) {
  for (int at = 0; at < NAME_WIDTH; ++at) {
    std::string line =
        record_line(std::string(NAME_WIDTH, 'N'), "KEN", "SUR", "TQ1234", 5, 6);
    line[static_cast<size_t>(NAME_OFFSET + at)] = '\0';
    if (at < MAP_REF_WIDTH)
      line[static_cast<size_t>(MAP_REF_OFFSET + at)] = '\0';
    Parish p = decoded(line);
    ASSERT_EQ(std::strlen(p.name), static_cast<size_t>(at));
    for (int i = at; i <= NAME_WIDTH; ++i) ASSERT_EQ(p.name[i], '\0') << at;
    if (at < MAP_REF_WIDTH) {
      ASSERT_EQ(std::strlen(p.map_ref), static_cast<size_t>(at));
      for (int i = at; i <= MAP_REF_WIDTH; ++i) {
        ASSERT_EQ(p.map_ref[i], '\0') << at;
      }
    } else {
      ASSERT_STREQ(p.map_ref, "TQ1234");
    }
    ASSERT_STREQ(p.county, "KEN");
  }
}

TEST(DecodeRecord, ReadsOnlyTheFirst65Bytes) {
  // The record sits in a block of exactly 65 bytes: a read of the line end
  // would be caught by the address sanitizer, and no line-end byte can reach
  // the Parish.
  std::string line = record_line("NAME", "AAA", "BBB", "SU1234", 10, 20);
  std::unique_ptr<char[]> block(new char[65]);
  std::memcpy(block.get(), line.data(), 65);
  Parish p;
  decode_record(block.get(), &p);
  EXPECT_EQ(std::string(p.name), "NAME" + std::string(41, ' '));
  EXPECT_STREQ(p.map_ref, "SU1234");
  EXPECT_EQ(p.grid_y, 20);

  // Whatever two bytes end the line, the Parish is the same.
  const char* endings[] = {"\r\n", "\n\n", "ZZ", "99"};
  for (const char* end : endings) {
    std::string other_end = line;
    other_end[65] = end[0];
    other_end[66] = end[1];
    Parish q = decoded(other_end);
    EXPECT_EQ(std::memcmp(q.name, p.name, sizeof p.name), 0);
    EXPECT_STREQ(q.county2, p.county2);
    EXPECT_STREQ(q.map_ref, p.map_ref);
    EXPECT_EQ(q.grid_x, p.grid_x);
    EXPECT_EQ(q.grid_y, p.grid_y);
    EXPECT_TRUE(q.grid_known);
  }
}

TEST(EncodeRecord, WritesWhatDecodingReadsBack) {
  Parish p =
      decoded(record_line("WEST END", "HAM", "SRY", "SU4312", -999, 9999));
  char line[RECORD_SIZE];
  encode_record(p, line);
  EXPECT_EQ(std::string(line, RECORD_SIZE),
            record_line("WEST END", "HAM", "SRY", "SU4312", "-999", "9999"));

  // Each coordinate known or not on its own.
  encode_record(p, true, false, line);
  EXPECT_EQ(std::string(line, RECORD_SIZE),
            record_line("WEST END", "HAM", "SRY", "SU4312", "-999", "    "));
  EXPECT_FALSE(decoded(std::string(line, RECORD_SIZE)).grid_known);
}

}  // namespace
