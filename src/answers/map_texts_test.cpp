/*
 * Checks the exact wording of lengths, titles, tooltips and parish places. The answers come from
 * shared fixtures, and a test changes its own copy where it needs another radius, search type or
 * row count.
 */
#include "answers/map_texts.h"

#include <gtest/gtest.h>

#include "answers/answer_fixtures.h"

namespace {

TEST(MapTexts, LengthsWithTheirUnitSingularForOne) {
  struct Case {
    double value;
    Unit unit;
    int decimals;
    const char* text;
  };
  // The values near 1 show that rounding comes before the choice of "mile" or "miles", and the km
  // rows that this unit has no singular.
  const Case cases[] = {
      {1, Unit::miles, 2, "1 mile"},
      {1.0000001, Unit::miles, 2, "1 mile"},
      {2, Unit::miles, 2, "2 miles"},
      {0.5, Unit::miles, 2, "0.5 miles"},
      {30.000001, Unit::miles, 2, "30 miles"},
      {1, Unit::km, 2, "1 km"},
      {16.0934, Unit::km, 2, "16.09 km"},
      {1.004, Unit::miles, 2, "1 mile"},
      {1.006, Unit::miles, 2, "1.01 miles"},
      {0, Unit::km, 2, "0 km"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(length_text(c.value, c.unit, c.decimals), c.text) << c.value;
  }
}

TEST(MapTexts, TitlesNameTheCentreItsCountyAndMapReference) {
  Answer near = near_bath_answer();
  near.radius = 30;
  // The title reads radius and unit, not radius_km; both radii are set so that the answer agrees
  // with itself: 30 miles is about 48.28 km.
  near.radius_km = 30 / KM_TO_MILES;
  Answer one = near_bath_answer(Unit::km);
  // One row brings out the singular "parish".
  one.rows.resize(1);
  one.radius = 1;
  one.radius_km = 1;
  Answer start = find_answer();
  start.search = SearchType::start;
  Answer soundex = find_answer();
  soundex.search = SearchType::soundex;
  Answer chosen = near_bath_answer();
  chosen.map.title = "My own title";
  struct Case {
    const Answer* answer;
    const char* title;
  };
  // The table holds pointers, so the answers above must outlive the loop.
  const Case cases[] = {
      {&near, "4 parishes within 30 miles of BATH (SOM, ST7464)"},
      {&one, "1 parish within 1 km of BATH (SOM, ST7464)"},
      {&start, "3 parishes found for ASH by start of name"},
      {&soundex, "3 parishes found for ASH by Soundex"},
      {&chosen, "My own title"},
  };
  for (const Case& c : cases) EXPECT_EQ(map_title(*c.answer), c.title);
  Answer find = find_answer();
  EXPECT_EQ(map_title(find), "3 parishes found for ASH by exact name");
  Answer substring = find_answer();
  substring.search = SearchType::substring;
  EXPECT_EQ(map_title(substring), "3 parishes found for ASH by substring");
  EXPECT_EQ(map_title(distance_answer()),
            "BATH (SOM, ST7464) to BATHFORD (SOM, ST7966): 3.35 miles");
}

TEST(MapTexts, ADotsTitleHasNameCountyMapReferenceAndDistance) {
  Answer near = near_bath_answer();
  EXPECT_EQ(dot_title(near, near.rows[1]), "BATHFORD, SOM, ST7966, 3.35 miles");
  // No map reference, no distance: nothing empty is shown.
  Answer find = find_answer();
  // This row has neither a map reference nor a distance, so a stray comma or empty bracket would
  // show here.
  EXPECT_EQ(dot_title(find, find.rows[2]), "ASH, DOR");
  EXPECT_EQ(parish_with_place(find.rows[2].parish), "ASH (DOR)");
}

}  // namespace
