/*
 * Checks that a distance of 10 km and the unit's label follow settings.distance_units, then
 * restores the start values.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

TEST(Settings, KmToUnits) {
  reset_settings();
  EXPECT_DOUBLE_EQ(km_to_units(10), 6.214);
  EXPECT_STREQ(unit_label(), "miles");
  settings.distance_units = UNITS_KM;
  EXPECT_DOUBLE_EQ(km_to_units(10), 10);
  EXPECT_STREQ(unit_label(), "km");
  reset_settings();
}
