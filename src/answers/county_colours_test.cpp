/*
 * Tests the colouring of counties on square layouts where it is known which counties touch, that
 * the palette has no colour twice, and the reading of the county name table. The layouts and the
 * checks build the same codes from column and row, which is how a colour is matched to its place.
 */
#include "answers/county_colours.h"

#include <gtest/gtest.h>

#include <set>

#include "answers/county_names.h"

namespace {

// A chequerboard of `side` by `side` counties, each a 10-km square filled
// with parishes 2 km apart.
std::vector<CountyDot> chequerboard(int side) {
  std::vector<CountyDot> dots;
  for (int cx = 0; cx < side; ++cx) {
    for (int cy = 0; cy < side; ++cy) {
      // Column and row run together, which stays unique while both are below ten.
      std::string code = "C" + std::to_string(cx) + std::to_string(cy);
      for (int x = 0; x < 10; x += 2) {
        for (int y = 0; y < 10; y += 2) {
          dots.push_back({code, cx * 10.0 + x, cy * 10.0 + y});
        }
      }
    }
  }
  return dots;
}

TEST(CountyColours, NeighboursDifferAndEightAreEnough) {
  for (int side : {2, 3, 5}) {
    SCOPED_TRACE(side);
    // With a reach of 3 the counties at a corner are neighbours too: the dots at 8,8 and 10,10 are
    // about 2.83 km apart.
    std::map<std::string, size_t> colours =
        colour_counties(chequerboard(side), 3);
    ASSERT_EQ(colours.size(), static_cast<size_t>(side * side));
    std::set<size_t> used;
    for (int cx = 0; cx < side; ++cx) {
      for (int cy = 0; cy < side; ++cy) {
        std::string code = "C" + std::to_string(cx) + std::to_string(cy);
        size_t c = colours[code];
        ASSERT_LT(c, PALETTE_SIZE);
        used.insert(c);
        // Every county touching it, corners included, has another colour.
        for (int dx = -1; dx <= 1; ++dx) {
          for (int dy = -1; dy <= 1; ++dy) {
            int nx = cx + dx, ny = cy + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= side ||
                ny >= side) {
              continue;
            }
            std::string other = "C" + std::to_string(nx) + std::to_string(ny);
            EXPECT_NE(c, colours[other]) << code << " and " << other;
          }
        }
      }
    }
    // Up to eight counties each get a colour of their own.
    if (side * side <= 8) {
      EXPECT_EQ(used.size(), colours.size());
    }
  }
}

TEST(CountyColours, ThePaletteHoldsEightDistinctColours) {
  std::set<std::string> colours(COUNTY_PALETTE, COUNTY_PALETTE + PALETTE_SIZE);
  EXPECT_EQ(colours.size(), 8u);
}

TEST(CountyNames, ReadsCodesAndNamesByTheHeader) {
  CountyNames names;
  std::string error;
  // An empty cell, an extra column, a CR LF and a blank line must still leave just two names.
  ASSERT_TRUE(parse_county_names(
      "code\tname\tnote\nSOM\tSomerset\t\nWIL\tWiltshire\tx\r\n\n", &names,
      &error));
  EXPECT_EQ(names.size(), 2u);
  EXPECT_EQ(names["SOM"], "Somerset");
  EXPECT_EQ(names["WIL"], "Wiltshire");
  ASSERT_TRUE(parse_county_names("name\tcode\nKent\tKEN\n", &names, &error));
  EXPECT_EQ(names["KEN"], "Kent");
  EXPECT_FALSE(parse_county_names("SOM\tSomerset\n", &names, &error));
  EXPECT_FALSE(parse_county_names("", &names, &error));
}

}  // namespace
