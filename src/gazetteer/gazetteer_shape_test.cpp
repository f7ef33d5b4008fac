/*
 * Runs gazetteer_shape over small contents built from two 67-byte records and compares both the
 * fault and the whole message. Each faulty case keeps the rules that are tested before the one it
 * breaks.
 */
#include "gazetteer/gazetteer_shape.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace {

TEST(GazetteerShape, OnlyWholeRecordsEndingInCrLfPass) {
  const std::string bath =
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164);
  const std::string box = record_line("BOX", "WIL", "ENG", "ST8368", 383, 168);
  std::string lf_last = box;
  lf_last[65] = '\n';
  lf_last[66] = '\n';
  struct Case {
    std::string content;
    ShapeFault fault;
    std::string message;
  };
  // The torn case has 67 + 66 = 133 bytes. The case with LF in the first record has 65 + 1 + 67 +
  // 1 = 134, twice 67, so it passes the size test and fails at its line end.
  const Case cases[] = {
      {bath + box, ShapeFault::none, ""},
      {bath, ShapeFault::none, ""},
      {"", ShapeFault::empty, "g.dat is empty: it holds no parish to find"},
      {bath + box.substr(0, 66), ShapeFault::torn,
       "g.dat has 133 bytes, not a whole number of 67-byte records; try "
       "velmoran-gazetteer check g.dat"},
      {bath.substr(0, 65) + "\n" + box + "\n", ShapeFault::no_line_end,
       "g.dat: its first record does not end in CR LF, as every 67-byte "
       "record of a gazetteer does; try velmoran-gazetteer check g.dat"},
      {bath + lf_last, ShapeFault::no_line_end,
       "g.dat: its last record does not end in CR LF, as every 67-byte "
       "record of a gazetteer does; try velmoran-gazetteer check g.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    GazetteerFixture fixture(c.content);
    ASSERT_TRUE(fixture.opened);
    GazetteerShape shape = gazetteer_shape(&fixture.reader, "g.dat");
    EXPECT_EQ(shape.fault, c.fault);
    EXPECT_EQ(shape.message, c.message);
  }
}

}  // namespace
