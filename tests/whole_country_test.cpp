// A radius that takes in the whole country: every parish of a gazetteer of
// 13,852 records is listed, in file order while the scan reads its seven
// batches, and then sorted by distance in the order of a plain selection sort
// by exchange, both as it is sorted and when it is shown again. A list of
// 80,000 parishes, over many buckets of the sort, is in that order too, in
// the program and in the tool.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "distance/selection_sort_reference.h"
#include "expected_texts.h"
#include "harness.h"
#include "surrounding_fixtures.h"

namespace {

double distance_between(const FixtureParish& a, const FixtureParish& b) {
  double dx = std::fabs(static_cast<double>(a.grid_x - b.grid_x));
  double dy = std::fabs(static_cast<double>(a.grid_y - b.grid_y));
  return std::sqrt(dx * dx + dy * dy);
}

// The list in the order of the plain selection sort by distance from
// `centre`.
std::vector<FixtureParish> reference_sort(
    const std::vector<FixtureParish>& list, const FixtureParish& centre) {
  std::vector<double> distances;
  for (const FixtureParish& p : list) {
    distances.push_back(distance_between(p, centre));
  }
  std::vector<FixtureParish> sorted;
  for (uint32_t k : selection_sort_order(distances)) sorted.push_back(list[k]);
  return sorted;
}

std::string km_row(const FixtureParish& p, const FixtureParish& centre) {
  char field[16];
  std::snprintf(field, sizeof field, "%6.1f", distance_between(p, centre));
  return surrounding::row(p, field);
}

// `count` parishes on a square of `side` km, in file order of their names.
std::vector<FixtureParish> square_of_parishes(int count, int side) {
  std::mt19937 random(static_cast<uint32_t>(count));
  std::vector<FixtureParish> parishes;
  for (int k = 0; k < count; ++k) {
    char name[32];
    char map_ref[32];
    std::snprintf(name, sizeof name, "PARISH %05d", k);
    std::snprintf(map_ref, sizeof map_ref, "SK%04d", k % 10000);
    std::string county(1, static_cast<char>('A' + k % 26));
    parishes.push_back(
        {name, county + "XX", county + "YY", map_ref,
         400 + static_cast<int>(random() % static_cast<unsigned>(side)),
         300 + static_cast<int>(random() % static_cast<unsigned>(side))});
  }
  return parishes;
}

// Scrolling off, sorting on, kilometres; then the list within `radius` km of
// `centre`, and the list shown again from the output menu.
RunResult sorted_session(const TempDir& dir, const FixtureParish& centre,
                         const std::string& radius) {
  surrounding::Script settings = surrounding::configure("123");
  return run_program(dir.path, settings.input +
                                   surrounding::choose_exact(centre.name) +
                                   radius + "\n\n1\n\n4\n");
}

TEST(WholeCountry, EveryParishWithinTheRadiusSortedByDistance) {
  // Parishes on a 60 km square, a few hundred to each distance; the centre
  // lies in the middle of the file.
  const std::vector<FixtureParish> parishes = square_of_parishes(13852, 60);
  const FixtureParish centre = parishes[6926];
  TempDir dir;
  write_gazetteer(dir.file("parish.dat"), parishes);
  surrounding::Script settings = surrounding::configure("123");
  RunResult r = sorted_session(dir, centre, "100");
  ASSERT_EQ(r.status, 0) << r.err;

  std::string file_order;
  for (const FixtureParish& p : parishes) file_order += km_row(p, centre);
  std::string sorted;
  for (const FixtureParish& p : reference_sort(parishes, centre)) {
    sorted += km_row(p, centre);
  }
  const std::string expected_out =
      settings.output + surrounding::single_match(centre) +
      surrounding::distance_prompt("km") +
      "\nParishes within 100.00 km are :\n\n" + expected::DISTANCE_HEADER +
      file_order + expected::DISTANCE_RULE + "\nSorting...\n" +
      surrounding::sort_progress(13852) + "Sorted!\n\n" +
      expected::DISTANCE_HEADER + sorted + expected::DISTANCE_RULE +
      expected::PAUSE + expected::OUTPUT_MENU + "\n" +
      expected::DISTANCE_HEADER + sorted + expected::DISTANCE_RULE +
      expected::PAUSE + expected::OUTPUT_MENU + "\n" + expected::main_menu();
  // Compared piece by piece, so that a failure names the first difference
  // instead of printing megabytes.
  size_t first_difference = 0;
  while (first_difference < r.out.size() &&
         first_difference < expected_out.size() &&
         r.out[first_difference] == expected_out[first_difference]) {
    ++first_difference;
  }
  EXPECT_TRUE(first_difference == r.out.size() &&
              first_difference == expected_out.size())
      << "output differs from:\n"
      << expected_out.substr(first_difference, 240) << "\nit has:\n"
      << r.out.substr(first_difference, 240);
}

// The distance tables of a session or a text answer: each table's rows, in
// order, one string a table.
std::vector<std::string> distance_tables(const std::string& out) {
  std::vector<std::string> tables;
  const std::string start = expected::DISTANCE_HEADER;
  for (size_t at = out.find(start); at != std::string::npos;
       at = out.find(start, at)) {
    at += start.size();
    size_t end = out.find(expected::DISTANCE_RULE, at);
    if (end == std::string::npos) break;
    tables.push_back(out.substr(at, end - at));
    at = end;
  }
  return tables;
}

TEST(WholeCountry, ALongListIsInTheSelectionSortsOrderInProgramAndTool) {
  // Parishes on a 100 km square: a few to each square, and many to each
  // distance from the centre, which lies in the middle of the file.
  const std::vector<FixtureParish> parishes = square_of_parishes(80000, 100);
  const FixtureParish centre = parishes[40000];
  TempDir dir;
  write_gazetteer(dir.file("parish.dat"), parishes);
  RunResult session = sorted_session(dir, centre, "200");
  ASSERT_EQ(session.status, 0) << session.err;
  RunResult tool = run_program(
      dir.path, "", VELMORAN_TOOL_BIN,
      {"near", "--file", "parish.dat", "--km", "--sorted", centre.name, "200"});
  ASSERT_EQ(tool.status, 0) << tool.err;

  std::string sorted;
  for (const FixtureParish& p : reference_sort(parishes, centre)) {
    sorted += km_row(p, centre);
  }
  std::vector<std::string> shown = distance_tables(session.out);
  std::vector<std::string> whole = distance_tables(tool.out);
  ASSERT_EQ(shown.size(), 3u);  // as found, sorted, and shown again
  ASSERT_EQ(whole.size(), 1u);
  // The running count before it, every number from 1 to 80,000 in turn.
  EXPECT_NE(session.out.find("\nSorting...\n" +
                             surrounding::sort_progress(80000) + "Sorted!\n\n"),
            std::string::npos);
  // Compared as booleans, so that a failure does not print megabytes.
  EXPECT_TRUE(shown[1] == sorted) << "the sorted table differs";
  EXPECT_TRUE(shown[2] == sorted) << "the table shown again differs";
  EXPECT_TRUE(whole[0] == sorted) << "the tool's sorted table differs";
}

}  // namespace
