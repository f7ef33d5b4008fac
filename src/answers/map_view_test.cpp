/*
 * Checks the reading of a map's extent and frame size from text. Both tests run a table of
 * accepted and refused texts, comparing the values read or looking for the fixed part of the error
 * message.
 */
#include "answers/map_view.h"

#include <gtest/gtest.h>

namespace {

TEST(MapView, AnExtentIsFourNumbersWestSouthEastNorth) {
  struct Case {
    std::string text;
    bool read;
    double west = 0, south = 0, east = 0, north = 0;
  };
  // "-100001,0,-100000,1" is 1 km wide and high, so it is the limit on a side that refuses it. The
  // last text gives its length, 18, because a string built from the literal alone would stop at
  // the NUL after 15 characters and be accepted.
  const Case cases[] = {
      {"300,100,400,200", true, 300, 100, 400, 200},
      {"-12.5,0.25,-2.5,1e1", true, -12.5, 0.25, -2.5, 10},
      {"+1,2,3,4", true, 1, 2, 3, 4},
      {"0,0,1,1", true, 0, 0, 1, 1},                  // the narrowest
      {"0,0,20000,20000", true, 0, 0, 20000, 20000},  // the widest
      {"0,0,0.5,1", false},                           // too narrow
      {"0,0,20001,1", false},                         // too wide
      {"400,100,300,200", false},                     // west beyond east
      {"300,200,400,100", false},                     // south above north
      {"300,100,400", false},
      {"300,100,400,200,500", false},
      {"300,100,400,200,", false},
      {" 300,100,400,200", false},
      {"300, 100,400,200", false},
      {"300,100,400,200 ", false},
      {"0x10,0,20,20", false},
      {"nan,0,20,20", false},
      {"inf,0,20,20", false},
      {"-1e308,0,1e308,20", false},
      {"-100001,0,-100000,1", false},
      {"", false},
      {std::string("300,100,400,200\0,1", 18), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new view for each case: has_extent can be true only if this text set it.
    MapView view;
    std::string error;
    EXPECT_EQ(map_extent(c.text, &view, &error), c.read);
    EXPECT_EQ(view.has_extent, c.read);
    if (c.read) {
      // Plain equality is enough, as 12.5, 2.5 and 0.25 are exact in binary.
      EXPECT_EQ(view.west, c.west);
      EXPECT_EQ(view.south, c.south);
      EXPECT_EQ(view.east, c.east);
      EXPECT_EQ(view.north, c.north);
    } else {
      // The message also quotes the text given, so only its fixed words are looked for.
      EXPECT_NE(error.find("not WEST,SOUTH,EAST,NORTH in grid km"),
                std::string::npos)
          << error;
    }
  }
}

TEST(MapView, ASizeIsWidthByHeightInPixels) {
  struct Case {
    std::string text;
    bool read;
    int width = 0, height = 0;
  };
  // "100x4000" touches both limits, while 99 and 4001 fall just outside. 99999999999 does not fit
  // the int32_t it is read into.
  const Case cases[] = {
      {"640x480", true, 640, 480},
      {"100x4000", true, 100, 4000},
      {"99x480", false},
      {"640x4001", false},
      {"640X480", false},
      {"640x", false},
      {"x480", false},
      {"+640x480", false},
      {"640x+480", false},
      {"640x480x2", false},
      {"640 x480", false},
      {"640.5x480", false},
      {"99999999999x480", false},
      {std::string("640x480\0", 8), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MapView view;
    std::string error;
    EXPECT_EQ(map_size(c.text, &view, &error), c.read);
    EXPECT_EQ(view.has_size, c.read);
    if (c.read) {
      EXPECT_EQ(view.width_px, c.width);
      EXPECT_EQ(view.height_px, c.height);
    } else {
      EXPECT_NE(error.find("not WIDTHxHEIGHT in pixels"), std::string::npos)
          << error;
    }
  }
}

}  // namespace
