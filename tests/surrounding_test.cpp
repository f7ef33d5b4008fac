// Whole-program sessions of "List surrounding parishes": the radius in both
// units, the scan's table and its pause keys, the sort by distance with its
// progress line and tie order, and the centres and parishes without a grid
// position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "pty_session.h"
#include "surrounding_fixtures.h"

namespace {

using surrounding::ALPHA;
using surrounding::BRAVO;
using surrounding::CENTRE;
using surrounding::ECHO;
using surrounding::FOXTROT;
using surrounding::row;

const std::string SORTED = "Sorted!\n\n";

std::string heading(const std::string& radius, const std::string& unit) {
  return "\nParishes within " + radius + " " + unit + " are :\n\n";
}

std::string after_output_menu() {
  return expected::PAUSE + expected::OUTPUT_MENU + "\n" + expected::main_menu();
}

TEST(SurroundingParishes, ThreeMilesLeaveOutAParishFiveKilometresAway) {
  TempDir dir;
  write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
  // ALPHA at 5.0 km is beyond 3 miles (4.83 km); DELTA, GOLF and the parish
  // without a position are out too.
  RunResult r =
      run_program(dir.path, surrounding::choose_exact("CENTRE") + "3\n\n4\n");
  EXPECT_EQ(r.out, surrounding::single_match(CENTRE) +
                       surrounding::distance_prompt("miles") +
                       heading("  3.00", "miles") + expected::DISTANCE_HEADER +
                       row(BRAVO, "   1.2") + row(CENTRE, "   0.0") +
                       row(ECHO, "   0.0") + expected::DISTANCE_RULE +
                       after_output_menu());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(SurroundingParishes, FiveKilometresTakeInAParishExactlyAtTheRadius) {
  TempDir dir;
  write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
  surrounding::Script km = surrounding::configure("3");
  RunResult r = run_program(
      dir.path, km.input + surrounding::choose_exact("CENTRE") + "5\n\n4\n");
  // DELTA at 5.66 km passes the square pre-test but is not within.
  EXPECT_EQ(r.out, km.output + surrounding::single_match(CENTRE) +
                       surrounding::distance_prompt("km") +
                       heading("  5.00", "km") + expected::DISTANCE_HEADER +
                       row(ALPHA, "   5.0") + row(BRAVO, "   2.0") +
                       row(CENTRE, "   0.0") + row(ECHO, "   0.0") +
                       expected::DISTANCE_RULE + after_output_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(SurroundingParishes, LeavingBeforeTheScanBuildsNoList) {
  struct Case {
    const char* what;
    std::string input;
    std::string output;
  };
  const std::string search = expected::main_menu() + expected::SEARCH_MENU;
  const std::vector<Case> cases = {
      {"0 at the search menu", "1\n0\n", search},
      {"an empty name", "1\n1\n\n", search + expected::EXACT_PROMPT},
      {"0 at the distance prompt", surrounding::choose_exact("CENTRE") + "0\n",
       surrounding::single_match(CENTRE) +
           surrounding::distance_prompt("miles")},
      {"RETURN at the distance prompt",
       surrounding::choose_exact("CENTRE") + "\n",
       surrounding::single_match(CENTRE) +
           surrounding::distance_prompt("miles")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
    RunResult r = run_program(dir.path, c.input);
    EXPECT_EQ(r.out, c.output + expected::main_menu());
    EXPECT_EQ(r.status, 0);
  }
}

TEST(SurroundingParishes, ARadiusHoldingOnlyTheCentreUnsortedAndSorted) {
  // BRAVO's nearest neighbour is CENTRE, 2 km away; half a mile is 0.80 km.
  const std::string scan =
      surrounding::single_match(BRAVO) + surrounding::distance_prompt("miles") +
      heading("  0.50", "miles") + expected::DISTANCE_HEADER +
      row(BRAVO, "   0.0") + expected::DISTANCE_RULE;
  {
    SCOPED_TRACE("unsorted");
    TempDir dir;
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
    RunResult r = run_program(
        dir.path, surrounding::choose_exact("BRAVO") + "0.5\n\n4\n");
    EXPECT_EQ(r.out, scan + after_output_menu());
    EXPECT_EQ(r.status, 0);
  }
  {
    SCOPED_TRACE("sorted");
    TempDir dir;
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
    surrounding::Script sort = surrounding::configure("2");
    RunResult r =
        run_program(dir.path, sort.input + surrounding::choose_exact("BRAVO") +
                                  "0.5\n\n4\n");
    EXPECT_EQ(r.out, sort.output + scan + "\nSorting...\n" +
                         "Number of parishes : 1\n" + "   1" + "\n" + SORTED +
                         expected::DISTANCE_HEADER + row(BRAVO, "   0.0") +
                         expected::DISTANCE_RULE + after_output_menu());
    EXPECT_EQ(r.status, 0);
  }
}

TEST(SurroundingParishes, SortExchangesContentsSoTiesNeedNotKeepFileOrder) {
  // From a centre at (100, 200): P1 (103, 204) and P2 (104, 197) are 5 km
  // away, 3.1 miles; P3 (103, 200) and Q1, Q2 are 3 km away, 1.9 miles.
  const FixtureParish centre = {"A CENTRE", "CEN", "CEN", "SU0000", 100, 200};
  const FixtureParish p1 = {"P1", "ONE", "ONE", "SU0001", 103, 204};
  const FixtureParish p2 = {"P2", "TWO", "TWO", "SU0002", 104, 197};
  const FixtureParish p3 = {"P3", "THR", "THR", "SU0003", 103, 200};
  const FixtureParish q1 = {"Q1", "QQA", "QQA", "SU0004", 103, 200};
  const FixtureParish q2 = {"Q2", "QQB", "QQB", "SU0005", 100, 197};
  struct Case {
    std::vector<FixtureParish> file;
    std::vector<std::string> shown;  // the distance of each, in miles
    std::vector<size_t> sorted;      // the file positions in sorted order
  };
  const std::vector<Case> cases = {
      // P1 and P3 change places; P2 then stays, as P1 is not strictly nearer.
      {{centre, p1, p2, p3},
       {"   0.0", "   3.1", "   3.1", "   1.9"},
       {0, 3, 2, 1}},
      // Equal distances that need no exchange keep their order.
      {{centre, q1, q2}, {"   0.0", "   1.9", "   1.9"}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file[1].name);
    TempDir dir;
    write_gazetteer(dir.file("parish.dat"), c.file);
    surrounding::Script sort = surrounding::configure("2");
    RunResult r = run_program(
        dir.path,
        sort.input + surrounding::choose_exact(centre.name) + "4\n\n4\n");
    std::string file_order;
    for (size_t k = 0; k < c.file.size(); ++k) {
      file_order += row(c.file[k], c.shown[k]);
    }
    std::string sorted_rows;
    for (size_t k : c.sorted) sorted_rows += row(c.file[k], c.shown[k]);
    EXPECT_EQ(r.out,
              sort.output + surrounding::single_match(centre) +
                  surrounding::distance_prompt("miles") +
                  heading("  4.00", "miles") + expected::DISTANCE_HEADER +
                  file_order + expected::DISTANCE_RULE + "\nSorting...\n" +
                  surrounding::sort_progress(static_cast<int>(c.file.size())) +
                  SORTED + expected::DISTANCE_HEADER + sorted_rows +
                  expected::DISTANCE_RULE + after_output_menu());
    EXPECT_EQ(r.status, 0);
  }
}

// 50 parishes within the radius of PARISH 01, on the 25 rows that a run
// without a terminal has: the scan pauses before rows 22 and 43.
TEST(SurroundingParishes, KeysAtTheScansPauses) {
  struct Case {
    std::string keys;  // one line per pause taken
    size_t rows;
    int pauses;
  };
  const std::vector<Case> cases = {
      {"q\n", 22, 1},    // the row at the pause is printed and collected
      {"\nq\n", 43, 2},  // at the second pause
      {"c\n", 50, 1},    // no further pause in this scan
      {"Q\n\n", 50, 2},  // upper case is any other key
      {"C\n\n", 50, 2}, {"x\n\n", 50, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("keys " + c.keys);
    TempDir dir;
    std::vector<FixtureParish> parishes = surrounding::many_parishes(50);
    write_gazetteer(dir.file("parish.dat"), parishes);
    // After the scan: its pause, choice 1 (which pauses again per 21 rows
    // while screen_scrolling is on), that table's pauses, its closing pause.
    std::string show_pauses = c.rows > 42 ? "\n\n" : c.rows > 21 ? "\n" : "";
    RunResult r =
        run_program(dir.path, surrounding::choose_exact("PARISH 01") + "10\n" +
                                  c.keys + "\n1\n" + show_pauses + "\n4\n");
    size_t start = r.out.find(heading(" 10.00", "miles"));
    ASSERT_NE(start, std::string::npos);
    surrounding::ShownTable scan = surrounding::table_after(r.out, start);
    ASSERT_NE(scan.end, std::string::npos);
    ASSERT_EQ(scan.rows.size(), c.rows);
    for (size_t k = 0; k < c.rows; ++k) {
      EXPECT_EQ(scan.rows[k], surrounding::many_parishes_row(parishes, k));
    }
    EXPECT_EQ(count_occurrences(r.out.substr(start, scan.end - start),
                                expected::PAUSE),
              c.pauses);
    // Row 22 comes right after the first pause, as the first row of a page.
    EXPECT_NE(r.out.find(expected::PAUSE + row(parishes[21], "   0.0")),
              std::string::npos);
    ASSERT_EQ(
        r.out.compare(scan.end,
                      expected::PAUSE.size() + expected::OUTPUT_MENU.size() + 1,
                      expected::PAUSE + expected::OUTPUT_MENU + "\n"),
        0);
    // The list holds exactly the rows shown, and the next table pauses again.
    surrounding::ShownTable shown = surrounding::table_after(r.out, scan.end);
    EXPECT_EQ(shown.names, scan.names);
    EXPECT_EQ(shown.rows, scan.rows);
    EXPECT_EQ(count_occurrences(r.out.substr(scan.end, shown.end - scan.end),
                                expected::PAUSE),
              static_cast<int>(show_pauses.size()) + 1);
    EXPECT_EQ(r.out.substr(shown.end), expected::PAUSE + expected::OUTPUT_MENU +
                                           "\n" + expected::main_menu());
    EXPECT_EQ(r.status, 0);
  }
}

TEST(SurroundingParishes, QuitDuringTheScanSortsThePartsFound) {
  TempDir dir;
  std::vector<FixtureParish> parishes = surrounding::many_parishes(50);
  write_gazetteer(dir.file("parish.dat"), parishes);
  surrounding::Script sort = surrounding::configure("2");
  // "q" at the scan's pause, "\n" at the sorted table's pause before row 22,
  // then the closing pause.
  RunResult r = run_program(
      dir.path,
      sort.input + surrounding::choose_exact("PARISH 01") + "10\nq\n\n\n4\n");
  const std::string sorting =
      "\nSorting...\n" + surrounding::sort_progress(22) + SORTED;
  size_t at = r.out.find(sorting);
  ASSERT_NE(at, std::string::npos);
  surrounding::ShownTable sorted =
      surrounding::table_after(r.out, at + sorting.size());
  ASSERT_EQ(sorted.names.size(), 22u);
  // Parish k + 1 lies k % 7 km from the centre; the scan stopped at 22.
  for (size_t k = 1; k < sorted.rows.size(); ++k) {
    EXPECT_LE(sorted.rows[k - 1].substr(0, 7), sorted.rows[k].substr(0, 7));
  }
  EXPECT_EQ(sorted.names.front(), "PARISH 01");
  std::vector<std::string> names = sorted.names;
  std::sort(names.begin(), names.end());
  for (size_t k = 0; k < names.size(); ++k)
    EXPECT_EQ(names[k], parishes[k].name);
  EXPECT_EQ(r.out.substr(sorted.end), after_output_menu());
}

TEST(SurroundingParishes, ACentreWithoutAGridPositionAsksNoDistance) {
  TempDir dir;
  write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
  RunResult r =
      run_program(dir.path, surrounding::choose_exact("FOXTROT") + "\n");
  EXPECT_EQ(r.out, surrounding::single_match(FOXTROT) +
                       "\nNo grid position is known for this parish.\n" +
                       expected::PAUSE + expected::main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(SurroundingParishes, ParishesWithoutAGridPositionAreNeverListed) {
  // An unknown position must not pass for (0, 0), next to this centre.
  TempDir dir;
  const FixtureParish north = {"NORTH", "NNN", "NNN", "NZ0001", 0, 5};
  const FixtureParish origin = {"ORIGIN", "OOO", "OOO", "NZ0002", 0, 0};
  const FixtureParish zero = {"ZERO", "ZZZ", "ZZZ", "NZ0005", 0, 0};
  write_file(
      dir.file("parish.dat"),
      surrounding::record_of(north) + surrounding::record_of(origin) +
          record_line("PARTLY", "PPP", "PPP", "NZ0003", "   0", "    ") +
          record_line("UNKNOWN", "UUU", "UUU", "NZ0004", "    ", "    ") +
          record_line("UNSIGNED", "VVV", "VVV", "NZ0006", "  - ", "   0") +
          surrounding::record_of(zero));
  surrounding::Script km = surrounding::configure("3");
  RunResult r = run_program(
      dir.path, km.input + surrounding::choose_exact("ORIGIN") + "100\n\n4\n");
  EXPECT_EQ(r.out, km.output + surrounding::single_match(origin) +
                       surrounding::distance_prompt("km") +
                       heading("100.00", "km") + expected::DISTANCE_HEADER +
                       row(north, "   5.0") + row(origin, "   0.0") +
                       row(zero, "   0.0") + expected::DISTANCE_RULE +
                       after_output_menu());
}

TEST(SurroundingParishes, APieceShorterThanARecordAtTheEndIsNotScanned) {
  TempDir dir;
  // The last 65 bytes would decode as a parish at the centre's position.
  std::string torn = record_line("ZULU", "ZZZ", "ZZZ", "SU0099", 100, 200);
  write_file(dir.file("parish.dat"),
             surrounding::small_gazetteer() + torn.substr(0, 65));
  RunResult r =
      run_program(dir.path, surrounding::choose_exact("CENTRE") + "3\n\n4\n");
  EXPECT_EQ(r.out, surrounding::centre_within_3_miles().output + "\n" +
                       expected::main_menu());
}

TEST(SurroundingParishes, AGazetteerGoneBeforeTheScanEndsTheProgram) {
  // The search reads parish.dat; it is taken away while the distance prompt
  // waits, so the scan that follows cannot open it.
  TempDir dir;
  write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
  PtySession s;
  ASSERT_TRUE(start_pty_session(&s, dir.path, 25));
  ASSERT_TRUE(wait_for_output(&s, "(0 to exit program) : "));
  send_keys(&s, "1\n1\nCENTRE\n");
  ASSERT_TRUE(wait_for_output(&s, surrounding::distance_prompt("miles")));
  ASSERT_EQ(std::rename(dir.file("parish.dat").c_str(),
                        dir.file("parish.old").c_str()),
            0);
  size_t from = s.output.size();
  send_keys(&s, "3\n");
  ASSERT_TRUE(wait_for_output(
      &s, "\nERROR: Cannot open parish data file parish.dat\r\n", from));
  ASSERT_TRUE(wait_for_output(&s, "--- Press RETURN > ", from));
  send_keys(&s, "\n");
  ASSERT_TRUE(wait_for_exit(&s));
  EXPECT_EQ(s.status, 255);
  EXPECT_EQ(s.output.find("|  Dist |", from), std::string::npos);
  close_pty_session(&s);
}

}  // namespace
