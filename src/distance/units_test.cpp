/*
 * Checks both conversions with 10 km against 6.214 miles, and that kilometres pass through
 * unchanged.
 */
#include "distance/units.h"

#include <gtest/gtest.h>

TEST(Units, KilometresShownInEitherUnitAndBack) {
  EXPECT_DOUBLE_EQ(km_to_units(10, Unit::miles), 6.214);
  EXPECT_DOUBLE_EQ(km_to_units(10, Unit::km), 10);
  EXPECT_DOUBLE_EQ(units_to_km(6.214, Unit::miles), 10);
  EXPECT_DOUBLE_EQ(units_to_km(2.5, Unit::km), 2.5);
}
