#include "cell_answers/map_areas.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "answers/answer_fixtures.h"
#include "answers/county_colours.h"
#include "cells/county_graph.h"
#include "harness.h"

namespace {

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";

std::shared_ptr<const CoastOutline> sample_coast() {
  auto coast = std::make_shared<CoastOutline>();
  std::string error;
  EXPECT_TRUE(parse_coast_outline(read_file(DATA + "coast/gb-land.txt"),
                                  coast.get(), &error))
      << error;
  return coast;
}

GazetteerAreas sample_areas() {
  GazetteerReader reader;
  EXPECT_EQ(open_gazetteer(&reader, (DATA + "parish.dat").c_str()),
            OpenStatus::opened);
  GazetteerAreas areas;
  std::string error;
  EXPECT_TRUE(load_gazetteer_areas(
      &reader, map_cell_options(true, sample_coast()), &areas, &error))
      << error;
  return areas;
}

// The colours are worked out from the cells cut by their discs only; the
// counties whose cells meet on land must differ all the same.
TEST(MapAreas, CountiesThatMeetOnLandHaveDifferentColours) {
  GazetteerAreas areas = sample_areas();
  ASSERT_TRUE(areas.colours);
  ParishCells on_land;
  ASSERT_TRUE(build_parish_cells(areas.parishes, areas.options, &on_land).ok());
  CountyAdjacency graph = county_adjacency(on_land);
  ASSERT_GT(graph.counties.size(), 80u);
  size_t borders = 0;
  for (size_t i = 0; i < graph.counties.size(); ++i) {
    const std::string& county = graph.counties[i];
    ASSERT_EQ(areas.colours->count(county), 1u) << county;
    EXPECT_LT(areas.colours->at(county), PALETTE_SIZE);
    for (size_t j : graph.neighbours[i]) {
      ++borders;
      EXPECT_NE(areas.colours->at(county), areas.colours->at(graph.counties[j]))
          << county << " and " << graph.counties[j];
    }
  }
  EXPECT_GT(borders, 100u);
}

TEST(MapAreas, AMapGetsTheAreasOfItsFrameAndANeighboursMapItsCells) {
  GazetteerAreas areas = sample_areas();
  // A near answer round Bath: the areas of the counties round it.
  Answer near = near_bath_answer();
  near.map.coast = areas.options.coast;
  std::string error;
  ASSERT_TRUE(add_map_areas(areas, &near, &error)) << error;
  EXPECT_EQ(near.map.county_colours, areas.colours);
  EXPECT_TRUE(near.map.cells.empty());
  std::set<std::string> counties;
  for (const MapArea& area : near.map.county_areas) {
    counties.insert(area.county);
    EXPECT_FALSE(area.rings.empty()) << area.county;
    for (const MapRing& ring : area.rings) {
      ASSERT_GE(ring.points.size(), 4u);
      EXPECT_EQ(ring.points.front().x, ring.points.back().x);
      EXPECT_EQ(ring.points.front().y, ring.points.back().y);
    }
  }
  for (const char* county : {"SOM", "WIL", "GLS"}) {
    EXPECT_EQ(counties.count(county), 1u) << county;
  }
  // Not the whole country: only what meets the frame and the cells beside.
  EXPECT_LT(counties.size(), 20u);
  // So few counties are listed in a legend: no codes are written in the
  // areas, which are their cells, with the borders between them beside.
  EXPECT_TRUE(near.map.areas_of_cells);
  EXPECT_FALSE(near.map.county_borders.empty());
  for (const MapArea& area : near.map.county_areas) {
    EXPECT_FALSE(area.has_label) << area.county;
  }

  // With more counties than a legend lists, the codes are written in the
  // areas: each is then the county's cells joined, with a point for it.
  Answer many = near;
  many.map = MapSources{};
  many.map.coast = areas.options.coast;
  for (char c = 'A'; c <= 'M'; ++c) {
    AnswerRow row = many.rows.front();
    std::snprintf(row.parish.county, sizeof row.parish.county, "Q%c ", c);
    many.rows.push_back(row);
  }
  ASSERT_TRUE(add_map_areas(areas, &many, &error)) << error;
  EXPECT_FALSE(many.map.areas_of_cells);
  EXPECT_TRUE(many.map.county_borders.empty());
  ASSERT_FALSE(many.map.county_areas.empty());
  size_t labelled = 0;
  for (const MapArea& area : many.map.county_areas) labelled += area.has_label;
  EXPECT_EQ(labelled, many.map.county_areas.size());

  // A neighbours answer: a cell of each row's square, the centre's first.
  Answer next = near;
  next.kind = AnswerKind::neighbours;
  next.map = MapSources{};
  next.map.coast = areas.options.coast;
  next.rows.resize(2);
  next.rows[0].parish.record = 0;
  // The records of the sample's BATH and BATHFORD, read from the file.
  for (AnswerRow& row : next.rows) {
    for (const Parish& p : areas.parishes) {
      if (p.grid_x == row.parish.grid_x && p.grid_y == row.parish.grid_y) {
        row.parish.record = p.record;
      }
    }
  }
  next.centre.record = next.rows[0].parish.record;
  ASSERT_TRUE(add_map_areas(areas, &next, &error)) << error;
  ASSERT_EQ(next.map.cells.size(), 2u);
  EXPECT_EQ(next.map.cells[0].record, next.centre.record);
  EXPECT_FALSE(next.map.county_areas.empty());
}

}  // namespace
