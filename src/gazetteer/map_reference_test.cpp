/*
 * Checks the reading of map references, the test whether a square holds a kilometre square, and
 * the way back from a point to its two letters. The references read in the holding test feed
 * square_holds_km, and the last test joins both directions by reading back the letters it has just
 * written.
 */
#include "gazetteer/map_reference.h"

#include <gtest/gtest.h>

namespace {

struct ReferenceCase {
  const char* text;
  int64_t east_m;
  int64_t north_m;
  int64_t size_m;
};

TEST(MapReference, ReadsTheSquareOfEveryWayOfWritingIt) {
  // ST worked through: without I, S is 17 and T is 18, which gives 3 squares east and 1 north, so
  // 300,000 and 100,000 m. The figures 74 and 64 then count squares of 1,000 m, adding 74,000 and
  // 64,000.
  const ReferenceCase cases[] = {
      {"ST7464", 374000, 164000, 1000},  // Bath
      {"st7464", 374000, 164000, 1000},
      {"ST 74 64", 374000, 164000, 1000},
      {"ST 7464", 374000, 164000, 1000},
      {"ST 7400 6400", 374000, 164000, 10},
      {"ST7564", 375000, 164000, 1000},
      {"ST76", 370000, 160000, 10000},
      {"ST", 300000, 100000, 100000},
      {"ST7512364321", 375123, 164321, 1},
      {"SP9832", 498000, 232000, 1000},
      {"SV0000", 0, 0, 1000},           // the false origin
      {"HP", 400000, 1200000, 100000},  // Shetland
      {"TG", 600000, 300000, 100000},   // Norfolk
      {"NA", 0, 900000, 100000},
      {"JM", 600000, 1200000, 100000},
  };
  for (const ReferenceCase& c : cases) {
    GridSquare square;
    ASSERT_TRUE(read_map_reference(c.text, &square)) << c.text;
    EXPECT_EQ(square.east_m, c.east_m) << c.text;
    EXPECT_EQ(square.north_m, c.north_m) << c.text;
    EXPECT_EQ(square.size_m, c.size_m) << c.text;
  }
}

TEST(MapReference, RefusesWhatIsNotAReferenceOfTheGrid) {
  // The texts fail for different reasons: too short, an odd number of figures, groups of unequal
  // length, a third group, the letter I, letters outside the grid, more than 10 figures, or a
  // character that is neither figure nor space.
  for (const char* text : {"", "S", "ST746", "ST 74 640", "ST74 64 1", "IT7464",
                           "SI7464", "AA1234", "ZZ", "ST-7464", "ST7464X",
                           "ST 123456789012", "7464", "ST74.64", "O1234"}) {
    GridSquare square;
    EXPECT_FALSE(read_map_reference(text, &square)) << text;
  }
}

TEST(MapReference, AKilometreSquareIsHeldByTheSquaresAroundIt) {
  GridSquare one_km;
  ASSERT_TRUE(read_map_reference("ST7464", &one_km));
  EXPECT_TRUE(square_holds_km(one_km, 374, 164));
  EXPECT_FALSE(square_holds_km(one_km, 375, 164));
  EXPECT_FALSE(square_holds_km(one_km, 374, 163));
  GridSquare ten_km;
  ASSERT_TRUE(read_map_reference("ST76", &ten_km));
  EXPECT_TRUE(square_holds_km(ten_km, 370, 160));
  EXPECT_TRUE(square_holds_km(ten_km, 379, 169));
  EXPECT_FALSE(square_holds_km(ten_km, 380, 165));
  EXPECT_FALSE(square_holds_km(ten_km, 369, 165));
  // Below a kilometre the test turns round: the kilometre square must hold the reference. This one
  // starts at 374,123 m east, inside 374,000 to 375,000.
  GridSquare one_m;
  ASSERT_TRUE(read_map_reference("ST7412364321", &one_m));
  EXPECT_TRUE(square_holds_km(one_m, 374, 164));
  EXPECT_FALSE(square_holds_km(one_m, 375, 164));
}

TEST(MapReference, TheLettersOfTheSquareThatHoldsAPoint) {
  struct Case {
    double east, north;
    const char* letters;
  };
  // Points are rounded down, so 699.9 km is still in column 6 while 700 is outside, and -0.1 falls
  // in column -1, not in 0.
  const Case cases[] = {
      {374, 164, "ST"},  // Bath
      {460, 451, "SE"},  // York
      {336, 950, "ND"},  // Wick
      {631, 141, "TR"},  // Dover
      {0, 0, "SV"},     {699.9, 0, "TW"},     {450, 1210, "HP"},
      {200, 800, "NH"}, {200, 900, "NC"},     {400, 500, "NZ"},
      {400, 600, "NU"}, {399.9, 499.9, "SD"}, {-0.1, 100, ""},
      {700, 100, ""},   {300, 1300, ""},      {300, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(square_letters(c.east, c.north), c.letters)
        << c.east << "," << c.north;
  }
  // Every square of the grid read back from its letters is that square.
  for (int e = 0; e < 7; ++e) {
    for (int n = 0; n < 13; ++n) {
      GridSquare square;
      // The added 50 km puts the point in the middle of its square, clear of the edges.
      std::string letters = square_letters(e * 100 + 50, n * 100 + 50);
      ASSERT_TRUE(read_map_reference(letters, &square)) << letters;
      EXPECT_EQ(square.east_m, e * 100000);
      EXPECT_EQ(square.north_m, n * 100000);
    }
  }
}

}  // namespace
