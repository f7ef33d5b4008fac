// The lines of the two boxed parish tables: rule and title lines, and rows
// that line up under them, wider only for a long number or distance.
#include "texts/table_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "distance/units.h"

namespace {

// County, county2 and map_ref are not padded here, so callers pass them at full width ("SOM",
// "ENG", "ST7464"). A shorter one would leave a NUL from the zeroed record inside the field, and
// the row would show it as '?' followed by spaces.
Parish parish(const char* name, const char* county, const char* county2,
              const char* map_ref) {
  Parish p = {};
  // Padded with spaces to 45 characters, so that no NUL falls within the width a row shows.
  std::snprintf(p.name, sizeof p.name, "%-45s", name);
  std::snprintf(p.county, sizeof p.county, "%s", county);
  std::snprintf(p.county2, sizeof p.county2, "%s", county2);
  std::snprintf(p.map_ref, sizeof p.map_ref, "%s", map_ref);
  p.grid_known = true;
  return p;
}

// The row as a string. format_table_row ends it with a NUL, and a NUL inside a field is written as
// '?', so the conversion from the buffer takes the row whole.
std::string row(TableLayout layout, const Parish& p, int number,
                double shown_distance) {
  char text[TABLE_ROW_SIZE];
  format_table_row(text, layout, p, number, shown_distance);
  return text;
}

// Both layouts come to 79 characters and a line feed: the distance layout's first column is three
// wider (7 against 4) and its name column three narrower (48 against 51).
TEST(TableText, RuleAndTitleLinesOfEachLayout) {
  EXPECT_STREQ(table_rule(TableLayout::numbered),
               "+----+-----------+--------+------------------------------------"
               "---------------+\n");
  EXPECT_STREQ(
      table_title(TableLayout::numbered),
      "| No | County    | Map    | Parish Name                         "
      "              |\n");
  EXPECT_STREQ(table_rule(TableLayout::distance),
               "+-------+-----------+--------+---------------------------------"
               "---------------+\n");
  EXPECT_STREQ(
      table_title(TableLayout::distance),
      "|  Dist | County    | Map    | Parish Name                      "
      "              |\n");
}

TEST(TableText, RowsLineUpUnderTheRules) {
  const Parish bath = parish("BATH", "SOM", "ENG", "ST7464");
  const Parish marsh = parish("ST MARY IN THE MARSH", "KEN", "ENG", "TR0627");
  // Exactly 45 characters (26 + 1 + 18), so the name fills its field and only the layout's own
  // spaces stand before the last bar.
  const Parish full = parish("ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMNOPQR",
                             "YKS", "NRY", "SE1234");
  struct Case {
    TableLayout layout;
    const Parish* parish;
    int number;
    // Already in the unit to show; the numbered layout ignores it, as the distance layout ignores
    // `number`. 9999.94 rounds to 9999.9, which just fills the six places.
    double shown_distance;
    const char* line;
  } cases[] = {
      {TableLayout::numbered, &bath, 1, 0,
       "|  1 | SOM (ENG) | ST7464 | BATH                                     "
       "         |\n"},
      {TableLayout::numbered, &marsh, 999, 0,
       "|999 | KEN (ENG) | TR0627 | ST MARY IN THE MARSH                     "
       "         |\n"},
      {TableLayout::numbered, &full, 20, 0,
       "| 20 | YKS (NRY) | SE1234 | ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJKLMN"
       "OPQR     |\n"},
      {TableLayout::distance, &bath, 0, km_to_units(10, Unit::miles),
       "|   6.2 | SOM (ENG) | ST7464 | BATH                                  "
       "         |\n"},
      {TableLayout::distance, &bath, 0, km_to_units(10, Unit::km),
       "|  10.0 | SOM (ENG) | ST7464 | BATH                                  "
       "         |\n"},
      {TableLayout::distance, &marsh, 0, 0.0,
       "|   0.0 | KEN (ENG) | TR0627 | ST MARY IN THE MARSH                  "
       "         |\n"},
      {TableLayout::distance, &full, 0, 9999.94,
       "|9999.9 | YKS (NRY) | SE1234 | ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFGHIJK"
       "LMNOPQR  |\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = row(c.layout, *c.parish, c.number, c.shown_distance);
    EXPECT_EQ(text, c.line);
    // Both sizes count the line feed, 80 in all. As the text equals the expected line, this also
    // holds that literal to the rule's width.
    EXPECT_EQ(text.size(), std::string(table_rule(c.layout)).size());
  }
}

// A NUL in a record ends its field; the row shows it as '?' and keeps the
// field's padding, so that it lines up under the rules like any other.
TEST(TableText, AFieldCutByANulKeepsTheRowsWidth) {
  Parish cut = parish("BATHA", "SOM", "ENG", "ST7464");
  // Clears the padding too: the row then has "BATHA", one '?' for the first NUL and 39 spaces, 45
  // in all. In the same way county2 becomes "E? ".
  std::memset(cut.name + 5, 0, sizeof cut.name - 5);
  std::memset(cut.county2 + 1, 0, sizeof cut.county2 - 1);
  const std::pair<TableLayout, const char*> cases[] = {
      {TableLayout::distance,
       "|   1.5 | SOM (E? ) | ST7464 | BATHA?                            "
       "             |\n"},
      {TableLayout::numbered,
       "|  7 | SOM (E? ) | ST7464 | BATHA?                               "
       "             |\n"},
  };
  // Both layouts get the same number and distance, and each shows just its own: 1.5 or 7.
  for (const auto& [layout, line] : cases) {
    EXPECT_EQ(row(layout, cut, 7, 1.5), line);
  }
}

TEST(TableText, ALongNumberOrDistanceWidensItsRowOnly) {
  const Parish bath = parish("BATH", "SOM", "ENG", "ST7464");
  // Four digits in a column of three push the rest of the row one place to the right; nothing is
  // cut off.
  EXPECT_EQ(row(TableLayout::numbered, bath, 1000, 0),
            "|1000 | SOM (ENG) | ST7464 | BATH                                 "
            "             |\n");
  EXPECT_EQ(row(TableLayout::distance, bath, 0, 12345.6),
            "|12345.6 | SOM (ENG) | ST7464 | BATH                              "
            "             |\n");
  // The widest number of all still leaves the row whole.
  std::string widest = row(TableLayout::numbered, bath, -2147483647 - 1, 0);
  EXPECT_EQ(widest.substr(0, 15), "|-2147483648 | ");
  // The number takes 11 characters where 3 are set aside, so the usual 80 grow by 8.
  EXPECT_EQ(widest.size(), 80u + 8u);
  EXPECT_EQ(widest.back(), '\n');
  // So does the widest distance, every digit of it.
  std::string far = row(TableLayout::distance, bath, 0, 1.7976931348623157e308);
  // 309 digits, the point and one decimal replace the usual six places: 80 + 311 - 6 = 385.
  EXPECT_EQ(far.size(), 80u + 309 + 2 - 6);
  EXPECT_EQ(far.substr(0, 6), "|17976");
}

}  // namespace
