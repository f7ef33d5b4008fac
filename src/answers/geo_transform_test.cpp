/*
 * Checks the grid conversion against known places, against PROJ called directly and against the
 * sample gazetteer. Coarse tolerances on a few towns catch a wrong grid or swapped axes; the later
 * tests narrow this to half a kilometre square and then to a tenth of a metre. Faults and areas of
 * use are checked through the same open call, with a new GeoTransform for each grid. The tests
 * need a working PROJ with its database, and the last one also reads the parish data from the
 * source tree.
 */
#include "answers/geo_transform.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>

#include "gazetteer/parish.h"
#include "gazetteer/record.h"
#include "harness.h"

namespace {

TEST(GeoTransform, GridSquaresLieWhereTheirPlacesAre) {
  struct Case {
    const char* grid;
    int32_t x, y;
    // `within` is in degrees for both axes: 0.02 is about 2.2 km northwards and, at Bath's
    // latitude, 1.4 km eastwards. That is too loose to tell a square's centre from its corner,
    // which the next test does.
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
    // Made anew in each round, so that one grid's state is released before the next grid is
    // opened.
    GeoTransform geo;
    std::string error;
    ASSERT_EQ(open_geo_transform(c.grid, &geo, &error), GridFault::none)
        << error;
    double lon = 0, lat = 0;
    ASSERT_TRUE(grid_to_lon_lat(geo, c.x, c.y, &lon, &lat, &error)) << error;
    EXPECT_NEAR(lon, c.lon, c.within);
    EXPECT_NEAR(lat, c.lat, c.within);
  }
}

TEST(GeoTransform, ThePositionIsTheCentreOfTheKilometreSquare) {
  GeoTransform geo;
  std::string error;
  ASSERT_EQ(open_geo_transform(DEFAULT_GRID_CRS, &geo, &error), GridFault::none)
      << error;
  double lon0, lat0;
  ASSERT_TRUE(grid_to_lon_lat(geo, 374, 164, &lon0, &lat0, &error));
  // The square's south-west corner, converted here on its own, lies half a
  // square from its centre.
  PJ_CONTEXT* context = proj_context_create();
  PJ* raw =
      proj_create_crs_to_crs(context, DEFAULT_GRID_CRS, "EPSG:4326", nullptr);
  ASSERT_NE(raw, nullptr);
  // EPSG:4326 puts latitude first; normalising swaps the axes so that `lam` below is the longitude
  // and `phi` the latitude, both in degrees. The result is a new object, so `raw` has to be
  // destroyed as well.
  PJ* lon_lat = proj_normalize_for_visualization(context, raw);
  ASSERT_NE(lon_lat, nullptr);
  // PROJ takes metres: the corner of square 374, 164 is 374000, 164000, without the 500 m that
  // lead to the centre.
  PJ_COORD corner =
      proj_trans(lon_lat, PJ_FWD, proj_coord(374000, 164000, 0, 0));
  proj_destroy(lon_lat);
  proj_destroy(raw);
  proj_context_destroy(context);
  // Half a square is 500 m. A degree of latitude is about 111,320 m, which gives 0.0045; a degree
  // of longitude at 51.4 north is about 69,500 m, which gives 0.0072. Had the conversion returned
  // the corner, both differences would be 0 and fail.
  EXPECT_NEAR(lon0 - corner.lp.lam, 0.0072, 0.0005);
  EXPECT_NEAR(lat0 - corner.lp.phi, 0.0045, 0.0005);
}

// Each way a grid can be wrong has its own message.
TEST(GeoTransform, EachFaultOfAGridIsToldApart) {
  struct Case {
    const char* grid;
    GridFault fault;
    const char* error;
  };
  // "EPSG:" has no digits and is malformed, while "EPSG:0" is well formed and fails only when its
  // code is looked up. The last two codes exist but name systems the gazetteer's kilometres cannot
  // be read in.
  const Case cases[] = {
      {"27700", GridFault::malformed,
       "not a grid: give its EPSG code as EPSG:NNNN, such as EPSG:27700"},
      {"not a grid", GridFault::malformed,
       "not a grid: give its EPSG code as EPSG:NNNN, such as EPSG:27700"},
      {"EPSG:", GridFault::malformed,
       "not a grid: give its EPSG code as EPSG:NNNN, such as EPSG:27700"},
      {"EPSG:27700x", GridFault::malformed,
       "not a grid: give its EPSG code as EPSG:NNNN, such as EPSG:27700"},
      {"EPSG:99999", GridFault::unknown_code,
       "no coordinate system has this EPSG code"},
      {"EPSG:0", GridFault::unknown_code,
       "no coordinate system has this EPSG code"},
      {"EPSG:4326", GridFault::not_projected,
       "WGS 84 is not a projected coordinate system (it has no eastings and "
       "northings)"},
      {"EPSG:2272", GridFault::not_metres,
       "NAD83 / Pennsylvania South (ftUS) measures in US survey foot, not in "
       "metres (the gazetteer's positions are kilometres)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grid);
    GeoTransform geo;
    std::string error;
    EXPECT_EQ(open_geo_transform(c.grid, &geo, &error), c.fault);
    EXPECT_EQ(error, c.error);
    double lon, lat;
    // A failed open must leave the transform unusable, so that a caller who overlooks the fault
    // still gets no position.
    EXPECT_FALSE(grid_to_lon_lat(geo, 374, 164, &lon, &lat, &error));
  }
  GeoTransform geo;
  std::string error;
  // The prefix is accepted in lower case too.
  EXPECT_EQ(open_geo_transform("epsg:27700", &geo, &error), GridFault::none)
      << error;
}

// The default grid's area of use is known without a lookup; another
// grid's comes from PROJ's database.
TEST(GeoTransform, TheAreaOfUseIsThatOfTheGrid) {
  GeoTransform british;
  std::string error;
  ASSERT_EQ(open_geo_transform("EPSG:27700", &british, &error),
            GridFault::none);
  EXPECT_TRUE(british.area.known);
  // The expected values are the same literals as in DEFAULT_GRID_AREA, hence the exact comparison.
  EXPECT_EQ(british.area.west, -9.01);
  EXPECT_EQ(british.area.north, 61.01);
  EXPECT_TRUE(in_area(british.area, -2.36, 51.38));   // Bath
  EXPECT_FALSE(in_area(british.area, -165.8, 39.2));  // (-999, 9999)
  GeoTransform irish;
  ASSERT_EQ(open_geo_transform("EPSG:29903", &irish, &error), GridFault::none);
  EXPECT_TRUE(irish.area.known);
  EXPECT_TRUE(in_area(irish.area, -6.26, 53.35));   // Dublin
  // This is the check that tells the two areas apart: Dublin also lies within the default grid's
  // box, so only Bath's rejection shows that the Irish area was used.
  EXPECT_FALSE(in_area(irish.area, -2.36, 51.38));  // Bath
  // West exceeds east here, so the area runs from 170 over the 180th meridian to -170, and 0 lies
  // outside it.
  AreaOfUse across = {true, 170, -50, -170, -30};
  EXPECT_TRUE(in_area(across, 175, -40));
  EXPECT_TRUE(in_area(across, -175, -40));
  EXPECT_FALSE(in_area(across, 0, -40));
}

// The default grid's transformation, written out as a pipeline, places
// every parish of the sample where PROJ's database does: the grid's
// projection undone, then "OSGB36 to WGS 84 (6)" (EPSG:1314), both looked
// up by their codes, so that the reference is the same whether or not a
// grid file of the national grid is installed.
TEST(GeoTransform, TheDefaultGridsPipelineIsTheDatabasesTransformation) {
  GeoTransform geo;
  std::string error;
  ASSERT_EQ(open_geo_transform(DEFAULT_GRID_CRS, &geo, &error), GridFault::none)
      << error;
  PJ_CONTEXT* context = proj_context_create();
  // EPSG:4277 is the national grid's own geographic system, so this step undoes the projection
  // without changing the datum. The change to WGS84 is left to `helmert`.
  PJ* unprojected_raw =
      proj_create_crs_to_crs(context, DEFAULT_GRID_CRS, "EPSG:4277", nullptr);
  ASSERT_NE(unprojected_raw, nullptr);
  PJ* unprojected = proj_normalize_for_visualization(context, unprojected_raw);
  PJ* helmert =
      proj_create(context, "urn:ogc:def:coordinateOperation:EPSG::1314");
  ASSERT_NE(unprojected, nullptr);
  ASSERT_NE(helmert, nullptr);
  EXPECT_STREQ(proj_get_name(helmert), "OSGB36 to WGS 84 (6)");

  std::string records =
      read_file(std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat");
  ASSERT_GT(records.size(), 1000u * RECORD_SIZE);
  int compared = 0;
  double worst = 0;
  // Stops before an incomplete record at the end of the file, which decode_record would read past.
  for (size_t at = 0; at + RECORD_SIZE <= records.size(); at += RECORD_SIZE) {
    Parish p{};
    decode_record(records.data() + at, &p);
    // Without a known grid position there is nothing to compare.
    if (!p.grid_known) continue;
    double lon = 0, lat = 0;
    ASSERT_TRUE(grid_to_lon_lat(geo, p.grid_x, p.grid_y, &lon, &lat, &error))
        << error;
    // The reference starts from the square's centre in metres, as grid_to_lon_lat does: column 374
    // becomes 374500.
    PJ_COORD osgb36 = proj_trans(
        unprojected, PJ_FWD,
        proj_coord(p.grid_x * 1000.0 + 500, p.grid_y * 1000.0 + 500, 0, 0));
    // The database's transformation takes and gives latitude first.
    PJ_COORD wgs84 = proj_trans(helmert, PJ_FWD,
                                proj_coord(osgb36.lp.phi, osgb36.lp.lam, 0, 0));
    // Turns differences in degrees into metres. Meridians draw together towards the pole, so the
    // eastward one is also scaled by the cosine of the latitude.
    double north_m = (lat - wgs84.v[0]) * 111320.0;
    double east_m =
        (lon - wgs84.v[1]) * 111320.0 * std::cos(lat * 3.14159265358979 / 180);
    double off = std::hypot(north_m, east_m);
    worst = std::max(worst, off);
    ++compared;
  }
  EXPECT_LT(worst, 0.1) << "metres, over " << compared << " positions";
  // With no positions compared `worst` would stay 0 and pass, so the count is checked too.
  EXPECT_GT(compared, 1000);
  proj_destroy(helmert);
  proj_destroy(unprojected);
  proj_destroy(unprojected_raw);
  proj_context_destroy(context);
}

}  // namespace
