/*
 * Tests the band filter against the full decoder. Records are built around 10,000 different x
 * fields and passed through in runs of changing length; a record within the radius must be kept,
 * and a plain field outside the band must be dropped. Records between the radius and the band's
 * edge, and odd fields that do not decode to a value inside, may go either way. Further tests
 * cover bands that take in everything.
 */
#include "distance/x_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "gazetteer/record.h"

namespace {

// Records that differ only in their x field.
std::string records_with(const std::vector<std::string>& fields) {
  std::string records;
  for (const std::string& field : fields) {
    std::string record(RECORD_SIZE, 'A');
    // Each field has COORD_WIDTH characters, so the record keeps its length and the next one
    // starts at a multiple of RECORD_SIZE.
    record.replace(GRID_X_OFFSET, COORD_WIDTH, field);
    record.replace(GRID_Y_OFFSET, COORD_WIDTH, " 100");
    record[LINE_END_OFFSET] = '\r';
    record[LINE_END_OFFSET + 1] = '\n';
    records += record;
  }
  return records;
}

// Every field of four characters drawn from blanks, digits, signs and
// other bytes: 10,000 of them, plain or not.
std::vector<std::string> every_field() {
  // An array without a terminator, so the loops see just these ten characters, and the '\0' is a
  // deliberate member: 10 to the power 4 fields.
  const char alphabet[] = {' ', '0', '1', '5', '9', '-', '+', '\t', 'x', '\0'};
  std::vector<std::string> fields;
  for (char a : alphabet)
    for (char b : alphabet)
      for (char c : alphabet)
        for (char d : alphabet) fields.push_back(std::string{a, b, c, d});
  return fields;
}

// Blanks, then at least one digit, then nothing else.
bool plain(const std::string& field) {
  // "  15" is plain; " 5 1" is not, for the blank after a digit, and an all-blank field fails as
  // `i` is npos.
  size_t i = field.find_first_not_of(' ');
  return i != std::string::npos && i < field.size() &&
         field.find_first_not_of("0123456789", i) == std::string::npos;
}

TEST(XBand, NeverRulesOutARecordInsideTheBandAndRulesOutEveryPlainOneOutside) {
  std::vector<std::string> fields = every_field();
  std::string records = records_with(fields);
  struct Case {
    double centre;
    double radius;
  } cases[] = {{150, 10}, {0, 16.0934}, {5555, 0.5}, {-2, 3},
               {9999, 1}, {1000, 8000}, {120.5, 40}};
  // For centre 150 and radius 10 the band is 139 to 161: 140 must be kept, a plain 138 must be
  // dropped, and 139 is the spare kilometre that neither check binds.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centre << " r " << c.radius);
    XBand band = x_band(c.centre, c.radius);
    ASSERT_FALSE(band.everything);
    // Runs of every length, so that each field is seen at every place of
    // a run of four.
    size_t next = 0;
    int length = 1;
    while (next < fields.size()) {
      int count = static_cast<int>(
          std::min<size_t>(static_cast<size_t>(length), fields.size() - next));
      uint64_t maybe =
          x_band_candidates(records.data() + next * RECORD_SIZE, count, band);
      for (int i = 0; i < count; ++i) {
        const std::string& field = fields[next + static_cast<size_t>(i)];
        bool kept = (maybe >> i) & 1;
        int32_t x = 0;
        bool read = decode_coordinate(field.data(), &x);
        bool inside = read && std::fabs(x - c.centre) <= c.radius;
        if (inside) {
          EXPECT_TRUE(kept) << '"' << field << '"';
        }
        if (plain(field) && !(x >= band.low && x <= band.high)) {
          EXPECT_FALSE(kept) << '"' << field << '"';
        }
      }
      // Bits past the run must be clear. A full run has none, and shifting a 64-bit value by 64 is
      // undefined.
      if (count < 64) {
        EXPECT_EQ(maybe >> count, 0u);
      }
      next += static_cast<size_t>(count);
      // Lengths go from 1 to 64 and start again, 2,080 records a round, so the fields take almost
      // five rounds and the last run is cut short.
      length = length % X_BAND_RUN + 1;
    }
  }
}

// Around 5000, a radius of 6000 reaches past both -999 and 9999, while 4000 gives 999 to 9001,
// which can still rule records out.
TEST(XBand, ABandThatCannotRuleOutAnythingIsEverything) {
  EXPECT_TRUE(x_band(500, std::nan("")).everything);
  EXPECT_TRUE(x_band(500, HUGE_VAL).everything);
  EXPECT_TRUE(x_band(5000, 6000).everything);
  EXPECT_FALSE(x_band(5000, 4000).everything);
  // Far beyond every field: nothing is inside, and nothing overflows.
  XBand far = x_band(1e12, 1);
  EXPECT_FALSE(far.everything);
  // Both ends are held at 10000, one above the highest field.
  EXPECT_GT(far.low, 9999);
}

TEST(XBand, EverythingKeepsEveryRecordOfTheRun) {
  std::string records = records_with(std::vector<std::string>(64, "   1"));
  XBand everything;
  for (int count : {1, 3, 4, 63, 64}) {
    SCOPED_TRACE(count);
    uint64_t all = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
    EXPECT_EQ(x_band_candidates(records.data(), count, everything), all);
  }
}

}  // namespace
