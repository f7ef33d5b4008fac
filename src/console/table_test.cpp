/*
 * Tests the table printer and the pager by comparing whole output with text put together from the
 * expected pieces. Tables go either to a stream in memory or to captured standard output, where
 * the pauses show between the rows, and scripted standard input answers those pauses. The window's
 * size is not fixed, so the paging tests ask screen_rows() and derive the page from it as rows -
 * 4. They skip a window of fewer than 6 rows, where that page would be under 2 rows or make no
 * sense.
 */
#include "console/table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/terminal.h"
#include "expected_texts.h"
#include "gazetteer/record.h"
#include "harness.h"

namespace {

// Goes through decode_record, so that the tests print parishes decoded from a record line. The
// codes and the grid reference are the same for all, which lets the expected rows repeat them as
// constants; only name and position vary.
Parish parish(const std::string& name, int x, int y) {
  Parish p;
  decode_record(record_line(name, "KEN", "SUR", "TQ1234", x, y).data(), &p);
  return p;
}

// Collects what the table code writes to a stream of its own.
struct MemoryStream {
  char* data = nullptr;
  size_t size = 0;
  // Must stay declared after data and size: members are initialised in order of declaration, and
  // open_memstream is given the addresses of both.
  std::FILE* file = open_memstream(&data, &size);
  std::string text() {
    // The stream brings data and size up to date only when it is flushed or closed; without this
    // the text could lack the last rows.
    std::fflush(file);
    return std::string(data, size);
  }
  ~MemoryStream() {
    // Closed before the buffer is freed, since closing may still write to it. The buffer belongs
    // to the caller of open_memstream, hence the free.
    std::fclose(file);
    std::free(data);
  }
};

std::string number_field(int n) {
  char field[16];
  // The width is a minimum: 7 gives two spaces and the digit, 1000 gives all four digits and so a
  // wider row.
  std::snprintf(field, sizeof field, "%3d", n);
  return field;
}

std::string row_name(int i) { return "PARISH " + std::to_string(i); }

// A list of `n` parishes named PARISH 1 to PARISH n.
std::vector<Parish> numbered_list(int n) {
  std::vector<Parish> list;
  for (int i = 1; i <= n; ++i) list.push_back(parish(row_name(i), i, 0));
  return list;
}

std::string expected_row(int i) {
  return expected::numbered_row(number_field(i), "KEN", "SUR", "TQ1234",
                                row_name(i));
}

// The NUMBERED table of numbered_list(n) with a pause before each row listed.
std::string expected_table(int n, const std::vector<int>& pauses_before,
                           int last_row = 0) {
  std::string text = expected::NUMBERED_HEADER;
  // One index walks through pauses_before, so its rows must be in ascending order. A last_row of 0
  // means all n rows; expected_table(500, {22, 43}, 43) gives rows 1 to 43, with pauses before 22
  // and 43, then the rule.
  size_t next_pause = 0;
  for (int i = 1; i <= (last_row ? last_row : n); ++i) {
    if (next_pause < pauses_before.size() && pauses_before[next_pause] == i) {
      text += expected::PAUSE;
      ++next_pause;
    }
    text += expected_row(i);
  }
  return text + expected::NUMBERED_RULE;
}

TEST(ParishTable, HeaderAndFooterOfBothLayouts) {
  MemoryStream s;
  print_table_header(s.file, TableLayout::numbered);
  print_table_footer(s.file, TableLayout::numbered);
  print_table_header(s.file, TableLayout::distance);
  print_table_footer(s.file, TableLayout::distance);
  EXPECT_EQ(s.text(), expected::NUMBERED_HEADER + expected::NUMBERED_RULE +
                          expected::DISTANCE_HEADER + expected::DISTANCE_RULE);
}

// Each layout must leave out the value it does not show: the 123.0 km of a numbered case and the
// number 7 of a distance case are absent from the expected rows. Distances are rounded to one
// decimal, so 9999.94 gives 9999.9 and 12345.66 gives 12345.7, while 10 km gives 6.2 miles.
TEST(ParishTable, RowsOfBothLayoutsAndUnits) {
  Parish p = parish("ASHFORD", 1, 2);
  struct Case {
    TableLayout layout;
    Unit units;
    int number;
    double km;
    std::string row;
  } cases[] = {
      {TableLayout::numbered, Unit::miles, 1, 0,
       expected::numbered_row("  1", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {TableLayout::numbered, Unit::km, 999, 123.0,
       expected::numbered_row("999", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {TableLayout::numbered, Unit::miles, 1000, 0,
       expected::numbered_row("1000", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {TableLayout::distance, Unit::miles, 0, 10,
       expected::distance_row("   6.2", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {TableLayout::distance, Unit::km, 0, 10,
       expected::distance_row("  10.0", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {TableLayout::distance, Unit::km, 0, 0,
       expected::distance_row("   0.0", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {TableLayout::distance, Unit::km, 7, 9999.94,
       expected::distance_row("9999.9", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {TableLayout::distance, Unit::km, 0, 12345.66,
       expected::distance_row("12345.7", "KEN", "SUR", "TQ1234", "ASHFORD")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    MemoryStream s;
    // With pausing off nothing waits for a key, and as quit is set only at a pause, the row must
    // return true.
    Pager pager = start_pager(false, PagerKeys::stop_pausing_c_q);
    EXPECT_TRUE(
        print_table_row(s.file, &pager, c.layout, p, c.number, c.km, c.units));
    EXPECT_EQ(s.text(), c.row);
  }
  // Rows are as wide as the rule lines, 79 characters; four-digit numbers
  // and seven-character distances widen their row.
  EXPECT_EQ(cases[0].row.size(), 80u);
  // The sizes count the line's end too: 79 characters make 80, and a fourth digit makes 81.
  EXPECT_EQ(cases[2].row.size(), 81u);
  EXPECT_EQ(cases[3].row.size(), 80u);
  EXPECT_EQ(cases[7].row.size(), 81u);
}

// NEAR lies 3 and 4 from the centre, so 5 km or 3.1 miles away; FAR lies 10 away on one axis, 10
// km or 6.2 miles. NEAR stays first because it is first in the list: the printer itself does not
// sort.
TEST(ParishTable, DistancesAreMeasuredFromTheCentreInTheUnitAsked) {
  Parish centre = parish("CENTRE", 100, 200);
  std::vector<Parish> list = {parish("NEAR", 103, 204),
                              parish("FAR", 100, 190)};
  for (Unit units : {Unit::miles, Unit::km}) {
    MemoryStream s;
    // (no pause, whatever the window's size)
    print_parish_table(s.file, list, &centre, TableLayout::distance, units,
                       false);
    bool miles = units == Unit::miles;
    EXPECT_EQ(s.text(),
              expected::DISTANCE_HEADER +
                  expected::distance_row(miles ? "   3.1" : "   5.0", "KEN",
                                         "SUR", "TQ1234", "NEAR") +
                  expected::distance_row(miles ? "   6.2" : "  10.0", "KEN",
                                         "SUR", "TQ1234", "FAR") +
                  expected::DISTANCE_RULE);
  }
}

TEST(ParishTable, AnOrderGivesTheRowsAndTheirNumbers) {
  Parish centre = parish("CENTRE", 100, 200);
  std::vector<Parish> list = {parish("FAR", 100, 190), parish("NEAR", 103, 204),
                              parish("HERE", 100, 200)};
  struct Case {
    std::vector<uint32_t> order;
    std::vector<std::string> names;  // in the rows' order
  };
  // An order holds indices into the list: {1, 0, 2} shows list[1], NEAR, then list[0], FAR, then
  // list[2], HERE.
  const std::vector<Case> cases = {
      {{2, 1, 0}, {"HERE", "NEAR", "FAR"}},
      {{1, 0, 2}, {"NEAR", "FAR", "HERE"}},
      {{}, {"FAR", "NEAR", "HERE"}},  // no order: the list's own
  };
  // Distances from the centre at (100, 200), which is also where HERE lies, hence its 0.0.
  auto distance_of = [](const std::string& name) {
    return name == "FAR" ? "  10.0" : name == "NEAR" ? "   5.0" : "   0.0";
  };
  for (const Case& c : cases) {
    MemoryStream distances;
    print_parish_table(distances.file, list, c.order, &centre,
                       TableLayout::distance, Unit::km, false);
    std::string expected_distances = expected::DISTANCE_HEADER;
    MemoryStream numbered;
    print_parish_table(numbered.file, list, c.order, nullptr,
                       TableLayout::numbered, Unit::km, false);
    std::string expected_numbered = expected::NUMBERED_HEADER;
    for (size_t row = 0; row < c.names.size(); ++row) {
      expected_distances += expected::distance_row(
          distance_of(c.names[row]), "KEN", "SUR", "TQ1234", c.names[row]);
      // Numbers follow the rows, not the indices: under {2, 1, 0} HERE is list[2] but is numbered
      // 1.
      expected_numbered +=
          expected::numbered_row(number_field(static_cast<int>(row) + 1), "KEN",
                                 "SUR", "TQ1234", c.names[row]);
    }
    EXPECT_EQ(distances.text(), expected_distances + expected::DISTANCE_RULE);
    EXPECT_EQ(numbered.text(), expected_numbered + expected::NUMBERED_RULE);
  }
}

// Pausing is on, yet no input is scripted: the pager is asked only before a row, and there is
// none.
TEST(ParishTable, EmptyListPrintsHeaderAndFooterOnly) {
  MemoryStream s;
  print_parish_table(s.file, {}, nullptr, TableLayout::numbered, Unit::miles,
                     true);
  EXPECT_EQ(s.text(), expected::NUMBERED_HEADER + expected::NUMBERED_RULE);
}

// The page holds screen_rows() - 4 rows: a new pager starts at 0, and the
// count starts again whenever it has passed screen_rows() - 5.
TEST(Pager, NewPageAfterScreenRowsLessFourRows) {
  int rows = 0;
  std::vector<int> counts;
  std::string console;
  {
    // A pause, which must not come, would show here instead of waiting.
    ScriptedStdin input("");
    CapturedStdout captured;
    // Asked while the streams are replaced, as the pager's own calls are: screen_rows() depends on
    // which standard streams are terminals.
    rows = screen_rows();
    Pager pager = start_pager(false, PagerKeys::stop_pausing_c_q);
    // Two calls more than a page holds. In a window of 25 rows that is 23 calls, counting 1 to 21
    // and then 1 and 2, since the count starts again once it has passed 20.
    for (int i = 1; i <= rows - 4 + 2 && rows >= 6; ++i) {
      EXPECT_TRUE(pager_next_row(&pager));
      counts.push_back(pager.rows_on_page);
    }
    console = captured.finish();
  }
  // Skips only after the block, when the replaced streams have gone out of scope.
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  std::vector<int> expected_counts;
  for (int i = 1; i <= rows - 4; ++i) expected_counts.push_back(i);
  expected_counts.insert(expected_counts.end(), {1, 2});
  EXPECT_EQ(counts, expected_counts);
  EXPECT_EQ(console, "");
}

// The pager still turns its pages with pausing off, but asks for no key. Were it to pause, the
// empty input would end the pause at once and the prompt would show in the captured text.
TEST(ParishTable, WithoutScrollingEveryRowIsPrintedAndNothingPauses) {
  std::vector<Parish> list = numbered_list(100);
  MemoryStream s;
  int rows = 0;
  std::string console;
  {
    ScriptedStdin input("");
    CapturedStdout captured;
    rows = screen_rows();
    print_parish_table(s.file, list, nullptr, TableLayout::numbered,
                       Unit::miles, false);
    console = captured.finish();
  }
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  EXPECT_EQ(s.text(), expected_table(100, {}));
  EXPECT_EQ(console, "");
}

// Prints numbered_list(n) to standard output with scrolling on and `keys`
// answering the pauses; returns what was written.
std::string paged_table(int n, const std::string& keys, int* rows) {
  std::vector<Parish> list = numbered_list(n);
  std::string out;
  {
    ScriptedStdin input(keys);
    CapturedStdout captured;
    *rows = screen_rows();
    // In a smaller window nothing is printed; the caller sees the same count in `rows` and skips
    // before it compares the text.
    if (*rows >= 6) {
      // The table goes to standard output, not to a stream in memory, so that rows and pauses are
      // captured in the order they came.
      print_parish_table(stdout, list, nullptr, TableLayout::numbered,
                         Unit::miles, true);
    }
    out = captured.finish();
  }
  return out;
}

TEST(ParishTable, ScrollingPausesBeforeTheFirstRowOfEachNewPage) {
  // The script answers four pauses. A small window has more, and those meet the end of input,
  // which gives key 0 and lets the table go on.
  int rows = 0;
  // Upper-case C and Q are keys like any other.
  std::string out = paged_table(50, "Q\nC\n\n\n", &rows);
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  const int page = rows - 4;
  std::vector<int> pauses;
  // The row after a pause is the first of its page, so pauses lie exactly one page apart.
  for (int i = page + 1; i <= 50; i += page) pauses.push_back(i);
  EXPECT_EQ(out, expected_table(50, pauses));
  if (rows == 25) {
    EXPECT_EQ(pauses, (std::vector<int>{22, 43}));
  }
}

TEST(ParishTable, CAtAPauseStopsPausingForThatTableOnly) {
  int rows = 0;
  std::string out = paged_table(500, "c\n\n", &rows);
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  const int page = rows - 4;
  // One pause only: "c" turned pausing off, so the remaining line feeds are not read.
  EXPECT_EQ(out, expected_table(500, {page + 1}));
  // The next table pauses again.
  out = paged_table(500, std::string(200, '\n'), &rows);
  // Pauses come before rows page + 1, 2 * page + 1 and so on up to 500. With a page of 21 that is
  // 499 / 21 = 23 pauses, the last before row 484. Each table starts its own pager, so the earlier
  // "c" has no effect here.
  EXPECT_EQ(count_occurrences(out, expected::PAUSE), (500 - 1) / page);
}

TEST(ParishTable, QAtAPausePrintsThatRowAndTheFooter) {
  int rows = 0;
  std::string out = paged_table(500, "\nq\n\n", &rows);
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  const int page = rows - 4;
  // The first pause is passed with RETURN and the second gets "q". With a page of 21 the pauses
  // come before rows 22 and 43, and row 43 is the last one printed.
  EXPECT_EQ(out, expected_table(500, {page + 1, 2 * page + 1}, 2 * page + 1));
}

// What a key typed at a pause does, for each kind of table: whether the
// table goes on after the row, and whether the pager still pauses.
TEST(Pager, KeysMeanWhatTheTableSays) {
  // `pausing` is the pager's state after the key: "q" leaves it on, because it ends the table
  // through `quit` instead. The case with an empty line is the end of input, whose key 0 matches
  // no letter.
  struct Case {
    PagerKeys keys;
    std::string line;
    bool goes_on;
    bool pausing;
  } cases[] = {
      {PagerKeys::stop_pausing_c_q, "q\n", false, true},
      {PagerKeys::stop_pausing_c_q, "c\n", true, false},
      {PagerKeys::stop_pausing_c_q, "s\n", true, true},
      {PagerKeys::stop_pausing_c_q, "Q\n", true, true},
      {PagerKeys::stop_pausing_c_q, "C\n", true, true},
      {PagerKeys::stop_pausing_s, "s\n", true, false},
      {PagerKeys::stop_pausing_s, "S\n", true, true},
      {PagerKeys::stop_pausing_s, "q\n", true, true},
      {PagerKeys::stop_pausing_s, "c\n", true, true},
      {PagerKeys::none, "q\n", true, true},
      {PagerKeys::none, "c\n", true, true},
      {PagerKeys::none, "s\n", true, true},
      {PagerKeys::stop_pausing_c_q, "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int rows = 0;
    bool goes_on = false;
    Pager pager = start_pager(true, c.keys);
    std::string out;
    {
      ScriptedStdin input(c.line);
      CapturedStdout captured;
      rows = screen_rows();
      // Any count above rows - 5 makes the next call start a new page.
      pager.rows_on_page = rows;  // the page is full
      goes_on = pager_next_row(&pager);
      out = captured.finish();
    }
    if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
    EXPECT_EQ(goes_on, c.goes_on);
    EXPECT_EQ(pager.pausing, c.pausing);
    // The count went back to 0 at the pause, and then the row about to be printed was counted.
    EXPECT_EQ(pager.rows_on_page, 1);
    EXPECT_EQ(out, expected::PAUSE);
  }
}

}  // namespace
