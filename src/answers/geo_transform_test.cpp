#include "answers/geo_transform.h"

#include <gtest/gtest.h>
#include <proj.h>

namespace {

TEST(GeoTransform, GridSquaresLieWhereTheirPlacesAre) {
  struct Case {
    const char* grid;
    int32_t x, y;
    double lon, lat, within;
  };
  const Case cases[] = {
      {DEFAULT_GRID_CRS, 374, 164, -2.36, 51.38, 0.02},  // Bath
      {"EPSG:27700", 530, 180, -0.12, 51.50, 0.02},      // central London
      {"EPSG:29903", 315, 234, -6.26, 53.35, 0.03},      // Dublin, Irish Grid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.grid) + " " + std::to_string(c.x) + "," +
                 std::to_string(c.y));
    GeoTransform geo;
    std::string error;
    ASSERT_TRUE(open_geo_transform(c.grid, &geo, &error)) << error;
    double lon = 0, lat = 0;
    ASSERT_TRUE(grid_to_lon_lat(geo, c.x, c.y, &lon, &lat, &error)) << error;
    EXPECT_NEAR(lon, c.lon, c.within);
    EXPECT_NEAR(lat, c.lat, c.within);
  }
}

TEST(GeoTransform, ThePositionIsTheCentreOfTheKilometreSquare) {
  GeoTransform geo;
  std::string error;
  ASSERT_TRUE(open_geo_transform(DEFAULT_GRID_CRS, &geo, &error)) << error;
  double lon0, lat0;
  ASSERT_TRUE(grid_to_lon_lat(geo, 374, 164, &lon0, &lat0, &error));
  // The square's south-west corner, converted here on its own, lies half a
  // square from its centre.
  PJ_CONTEXT* context = proj_context_create();
  PJ* raw =
      proj_create_crs_to_crs(context, DEFAULT_GRID_CRS, "EPSG:4326", nullptr);
  ASSERT_NE(raw, nullptr);
  PJ* lon_lat = proj_normalize_for_visualization(context, raw);
  ASSERT_NE(lon_lat, nullptr);
  PJ_COORD corner =
      proj_trans(lon_lat, PJ_FWD, proj_coord(374000, 164000, 0, 0));
  proj_destroy(lon_lat);
  proj_destroy(raw);
  proj_context_destroy(context);
  EXPECT_NEAR(lon0 - corner.lp.lam, 0.0072, 0.0005);
  EXPECT_NEAR(lat0 - corner.lp.phi, 0.0045, 0.0005);
}

TEST(GeoTransform, AnUnknownOrUnprojectedGridIsAnErrorThatNamesIt) {
  for (const char* grid : {"EPSG:0", "not a grid", "EPSG:4326"}) {
    SCOPED_TRACE(grid);
    GeoTransform geo;
    std::string error;
    EXPECT_FALSE(open_geo_transform(grid, &geo, &error));
    EXPECT_NE(error.find(std::string("'") + grid + "'"), std::string::npos)
        << error;
    double lon, lat;
    EXPECT_FALSE(grid_to_lon_lat(geo, 374, 164, &lon, &lat, &error));
  }
}

}  // namespace
