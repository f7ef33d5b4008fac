// The kept cells of the web server's gazetteer: worked out once for each
// version of the file and of its coast outline, for every thread at once,
// and never from a version other than the one asked for.
#include "web_api/gazetteer_cells.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <thread>
#include <vector>

#include "harness.h"

namespace {

const std::string SAMPLE_DATA = std::string(VELMORAN_SOURCE_DIR) + "/data";

// The names of the parishes of the cells that border the cell of `record`.
std::vector<std::string> neighbour_names(const GazetteerCells& kept,
                                         long record) {
  std::vector<std::string> names;
  size_t at = cell_of_record(kept.cells, record);
  if (at == SIZE_MAX) return names;
  for (const CellNeighbour& n : kept.cells.cells[at].neighbours) {
    for (const Parish& p : kept.cells.cells[n.cell].parishes) {
      names.push_back(trimmed(p.name));
    }
  }
  return names;
}

std::shared_ptr<const GazetteerCells> cells_now(KeptCells* kept,
                                                const DataPlaces& places,
                                                std::string* error) {
  FileVersion version;
  EXPECT_TRUE(file_version(places.gazetteer, &version));
  return gazetteer_cells(kept, places, version, error);
}

TEST(GazetteerCells, EachVersionOfTheFileIsWorkedOutOnce) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  TempDir dir;
  DataPlaces places{dir.file("parish.dat"), "/nonexistent/velmoran"};
  // Three in a row, 10 km apart, and no coast: the middle one borders both,
  // the outer ones only the middle one (their discs of 15 km do not reach
  // past it).
  write_gazetteer(places.gazetteer, {{"ALPHA", "AAA", "ENG", "", 100, 100},
                                     {"BETA", "AAA", "ENG", "", 110, 100},
                                     {"GAMMA", "AAA", "ENG", "", 120, 100}});
  KeptCells kept;
  std::string error;
  std::shared_ptr<const GazetteerCells> first;
  for (int i = 0; i < 3; ++i) {
    std::shared_ptr<const GazetteerCells> cells =
        cells_now(&kept, places, &error);
    ASSERT_NE(cells, nullptr) << error;
    if (first == nullptr) first = cells;
    EXPECT_EQ(cells, first);
  }
  EXPECT_EQ(kept.builds, 1);
  ASSERT_EQ(first->cells.cells.size(), 3u);
  EXPECT_EQ(first->cells.cells[0].land, CellLand::disc);
  EXPECT_EQ(neighbour_names(*first, 2),
            (std::vector<std::string>{"ALPHA", "GAMMA"}));
  EXPECT_EQ(neighbour_names(*first, 1), (std::vector<std::string>{"BETA"}));
  ASSERT_NE(first->areas.colours, nullptr);
  EXPECT_EQ(first->areas.colours->size(), 1u);
  // One county, one area, with its box round the three discs.
  ASSERT_EQ(first->county_areas.size(), 1u);
  EXPECT_EQ(first->county_areas[0].county, "AAA");
  EXPECT_NEAR(first->area_boxes[0].left, 100.5 - 15, 0.2);
  EXPECT_NEAR(first->area_boxes[0].right, 120.5 + 15, 0.2);
  EXPECT_NEAR(first->area_boxes[0].top, -(100.5 + 15), 0.2);

  // A new file renamed over it, as build writes one: the middle one gone,
  // the outer ones border each other.
  const std::string next = dir.file("parish.dat.new");
  write_gazetteer(next, {{"ALPHA", "AAA", "ENG", "", 100, 100},
                         {"GAMMA", "BBB", "ENG", "", 120, 100}});
  ASSERT_EQ(std::rename(next.c_str(), places.gazetteer.c_str()), 0);
  std::shared_ptr<const GazetteerCells> renewed =
      cells_now(&kept, places, &error);
  ASSERT_NE(renewed, nullptr) << error;
  EXPECT_EQ(kept.builds, 2);
  EXPECT_EQ(neighbour_names(*renewed, 1), (std::vector<std::string>{"GAMMA"}));
  // Neighbouring counties in different colours.
  ASSERT_EQ(renewed->areas.colours->size(), 2u);
  ASSERT_EQ(renewed->county_areas.size(), 2u);
  EXPECT_NE(renewed->areas.colours->at("AAA"),
            renewed->areas.colours->at("BBB"));
  // What a request still holds of the old version stays as it was.
  EXPECT_EQ(neighbour_names(*first, 2),
            (std::vector<std::string>{"ALPHA", "GAMMA"}));
}

TEST(GazetteerCells, ACoastOutlineThatComesIsCutTo) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  TempDir dir;
  DataPlaces places{dir.file("parish.dat"), "/nonexistent/velmoran"};
  write_gazetteer(places.gazetteer, {{"BATH", "SOM", "ENG", "", 374, 164},
                                     {"BOX", "WIL", "ENG", "", 384, 168}});
  KeptCells kept;
  std::string error;
  std::shared_ptr<const GazetteerCells> bare = cells_now(&kept, places, &error);
  ASSERT_NE(bare, nullptr) << error;
  EXPECT_EQ(bare->cells.cells[0].land, CellLand::disc);
  ASSERT_EQ(mkdir(dir.file("coast").c_str(), 0755), 0);
  ASSERT_EQ(symlink((SAMPLE_DATA + "/coast/gb-land.txt").c_str(),
                    dir.file("coast/gb-land.txt").c_str()),
            0);
  std::shared_ptr<const GazetteerCells> cut = cells_now(&kept, places, &error);
  ASSERT_NE(cut, nullptr) << error;
  EXPECT_EQ(kept.builds, 2);
  EXPECT_EQ(cut->cells.cells[0].land, CellLand::island);
  EXPECT_EQ(cells_now(&kept, places, &error), cut);
}

TEST(GazetteerCells, NeverFromAnotherVersionThanTheOneAsked) {
  TempDir dir;
  DataPlaces places{dir.file("parish.dat"), "/nonexistent/velmoran"};
  write_gazetteer(places.gazetteer, {{"ALPHA", "AAA", "ENG", "", 100, 100}});
  FileVersion stale;
  ASSERT_TRUE(file_version(places.gazetteer, &stale));
  stale.size += 67;
  KeptCells kept;
  std::string error;
  EXPECT_EQ(gazetteer_cells(&kept, places, stale, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(kept.builds, 0);
  EXPECT_EQ(kept.kept, nullptr);
}

TEST(GazetteerCells, ManyThreadsAtOnceShareOneWorkingOut) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  DataPlaces places{SAMPLE_DATA + "/parish.dat", "/nonexistent/velmoran"};
  FileVersion version;
  ASSERT_TRUE(file_version(places.gazetteer, &version));
  KeptCells kept;
  constexpr int THREADS = 8;
  std::vector<std::shared_ptr<const GazetteerCells>> got(THREADS);
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i) {
    threads.emplace_back([&, i] {
      std::string error;
      got[static_cast<size_t>(i)] =
          gazetteer_cells(&kept, places, version, &error);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(kept.builds, 1);
  ASSERT_NE(got[0], nullptr);
  for (const auto& cells : got) EXPECT_EQ(cells, got[0]);
  EXPECT_GT(got[0]->cells.cells.size(), 1000u);
}

}  // namespace
