// The lines around a list and a distance: the screen's radius heading with
// two decimals beside the report's with one, and the unit labels in them.
#include "texts/heading_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

TEST(HeadingText, UnitLabels) {
  EXPECT_STREQ(unit_label(Unit::miles), "miles");
  EXPECT_STREQ(unit_label(Unit::km), "km");
}

TEST(HeadingText, RadiusHeadingsOnScreenAndInAReport) {
  struct Case {
    double km;
    Unit unit;
    std::string screen;
    std::string report;
  } cases[] = {
      {10 / KM_TO_MILES, Unit::miles, "Parishes within  10.00 miles are :\n\n",
       "Parishes within   10.0 miles are :\n\n"},
      {2.345, Unit::km, "Parishes within   2.35 km are :\n\n",
       "Parishes within    2.3 km are :\n\n"},
      {123456.0, Unit::km, "Parishes within 123456.00 km are :\n\n",
       "Parishes within 123456.0 km are :\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.km);
    EXPECT_EQ(screen_radius_heading(c.km, c.unit), c.screen);
    EXPECT_EQ(report_radius_heading(c.km, c.unit), c.report);
  }
  // A radius of hundreds of digits is written whole, as the program's
  // prompt may take one; one that is not finite as printf writes it.
  std::string huge = report_radius_heading(1e300, Unit::km);
  EXPECT_EQ(huge.size(), std::string("Parishes within ").size() + 303 +
                             std::string(" km are :\n\n").size());
  EXPECT_EQ(huge.substr(16, 4), "1000");
  EXPECT_EQ(screen_radius_heading(HUGE_VAL, Unit::km),
            "Parishes within    inf km are :\n\n");
  // A radius as it was given, with no unit conversion between.
  EXPECT_EQ(given_radius_heading(10, Unit::miles),
            "Parishes within   10.0 miles are :\n\n");
  EXPECT_EQ(given_radius_heading(1242.8, Unit::miles),
            "Parishes within 1242.8 miles are :\n\n");
}

TEST(HeadingText, CentreAndDistanceLines) {
  Parish bath = {};
  std::snprintf(bath.name, sizeof bath.name, "%-45s", "BATH");
  EXPECT_EQ(centre_line(bath), "Parish of BATH" + std::string(41, ' ') + "\n");
  EXPECT_EQ(distance_line(16.0934, Unit::miles),
            "Distance between two locations:  10.00 miles.\n");
  EXPECT_EQ(distance_line(7.5, Unit::km),
            "Distance between two locations:   7.50 km.\n");
  EXPECT_EQ(unknown_distance_line(),
            "Distance between two locations: unknown (no grid position).\n");
}

}  // namespace
