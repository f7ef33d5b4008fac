/*
 * Tests the parish tables by comparing the complete text written with texts put together from the
 * expected:: helpers. Tests of layout write to a MemoryStream; tests of paging capture standard
 * output and feed the answers to the pauses through ScriptedStdin. The page length follows from
 * screen_rows(), so paging expectations are computed from it, and a window too small for the
 * arithmetic skips the test. The row counter and the settings are shared by the whole process, so
 * tests that depend on them set them first.
 */
#include "gazetteer/table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/terminal.h"
#include "expected_texts.h"
#include "gazetteer/parish_list.h"
#include "gazetteer/record.h"
#include "harness.h"

namespace {

// The parish is decoded from a record line, so its fields have the form decode_record gives them.
// Codes and map reference are the same in every parish; rows differ by name and position.
Parish parish(const std::string& name, int x, int y) {
  Parish p;
  p.next = nullptr;
  decode_record(record_line(name, "KEN", "SUR", "TQ1234", x, y).data(), &p);
  return p;
}

// Collects what the table code writes to a stream of its own.
struct MemoryStream {
  // data and size must stay declared before file: members are initialised in order, and
  // open_memstream is given the addresses of both.
  char* data = nullptr;
  size_t size = 0;
  std::FILE* file = open_memstream(&data, &size);
  std::string text() {
    // open_memstream brings data and size up to date only on a flush or a close.
    std::fflush(file);
    return std::string(data, size);
  }
  ~MemoryStream() {
    // The stream has to be closed before its buffer is freed, since closing may still write to it;
    // the buffer belongs to the caller, not to the stream.
    std::fclose(file);
    std::free(data);
  }
};

// The number as a NUMBERED row shows it: 5 becomes "  5", while 1000 takes four characters.
std::string number_field(int n) {
  char field[16];
  std::snprintf(field, sizeof field, "%3d", n);
  return field;
}

std::string row_name(int i) { return "PARISH " + std::to_string(i); }

// A list of `n` parishes named PARISH 1 to PARISH n.
ParishList numbered_list(int n) {
  // The nodes belong to the caller, who releases them with free_parish_list.
  ListBuilder builder;
  for (int i = 1; i <= n; ++i) {
    append_parish(&builder, parish(row_name(i), i, 0));
  }
  return builder.head;
}

std::string expected_row(int i) {
  return expected::numbered_row(number_field(i), "KEN", "SUR", "TQ1234",
                                row_name(i));
}

// The NUMBERED table of numbered_list(n) with a pause before each row listed.
std::string expected_table(int n, const std::vector<int>& pauses_before,
                           int last_row = 0) {
  // pauses_before must be in ascending order, because only the next entry is compared with each
  // row. A last_row of 0 means that all n rows are expected; another value cuts the table off
  // after that row, as "q" does.
  std::string text = expected::NUMBERED_HEADER;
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
  print_table_header(s.file, NUMBERED);
  print_table_footer(s.file, NUMBERED);
  print_table_header(s.file, DISTANCE);
  print_table_footer(s.file, DISTANCE);
  EXPECT_EQ(s.text(), expected::NUMBERED_HEADER + expected::NUMBERED_RULE +
                          expected::DISTANCE_HEADER + expected::DISTANCE_RULE);
}

TEST(ParishTable, RowsOfBothLayoutsAndUnits) {
  reset_settings();
  Parish p = parish("ASHFORD", 1, 2);
  // Some cases carry a value their layout must not show: 123.0 km in a NUMBERED row, number 7 in a
  // DISTANCE row. At the edge of the six-character distance, 9999.94 rounds to 9999.9 and fits,
  // while 12345.66 becomes 12345.7 and takes seven.
  struct Case {
    TableLayout layout;
    int16_t units;
    int number;
    double km;
    std::string row;
  } cases[] = {
      {NUMBERED, UNITS_MILES, 1, 0,
       expected::numbered_row("  1", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {NUMBERED, UNITS_KM, 999, 123.0,
       expected::numbered_row("999", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {NUMBERED, UNITS_MILES, 1000, 0,
       expected::numbered_row("1000", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {DISTANCE, UNITS_MILES, 0, 10,
       expected::distance_row("   6.2", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {DISTANCE, UNITS_KM, 0, 10,
       expected::distance_row("  10.0", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {DISTANCE, UNITS_KM, 0, 0,
       expected::distance_row("   0.0", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {DISTANCE, UNITS_KM, 7, 9999.94,
       expected::distance_row("9999.9", "KEN", "SUR", "TQ1234", "ASHFORD")},
      {DISTANCE, UNITS_KM, 0, 12345.66,
       expected::distance_row("12345.7", "KEN", "SUR", "TQ1234", "ASHFORD")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    settings.distance_units = c.units;
    MemoryStream s;
    EXPECT_EQ(print_table_row(s.file, c.layout, p, c.number, c.km, true, false),
              0);
    EXPECT_EQ(s.text(), c.row);
  }
  // Rows are as wide as the rule lines, 79 characters; four-digit numbers
  // and seven-character distances widen their row.
  EXPECT_EQ(cases[0].row.size(), 80u);
  // The sizes include the line feed: 79 + 1 for a normal row, one more for the number 1000.
  EXPECT_EQ(cases[2].row.size(), 81u);
  EXPECT_EQ(cases[3].row.size(), 80u);
  EXPECT_EQ(cases[7].row.size(), 81u);
  reset_settings();
}

TEST(ParishTable, DistancesAreMeasuredFromTheCentreInTheCurrentUnit) {
  reset_settings();
  Parish centre = parish("CENTRE", 100, 200);
  ListBuilder builder;
  // NEAR is 3 and 4 away from the centre along the two axes, so 5 km or 3.1 miles; FAR is 10 away
  // along one axis, so 10 km or 6.2 miles.
  append_parish(&builder, parish("NEAR", 103, 204));
  append_parish(&builder, parish("FAR", 100, 190));
  settings.screen_scrolling = 0;  // (no pause, whatever the window's size)
  for (int16_t units : {UNITS_MILES, UNITS_KM}) {
    settings.distance_units = units;
    MemoryStream s;
    print_parish_table(s.file, builder.head, &centre, DISTANCE);
    bool miles = units == UNITS_MILES;
    EXPECT_EQ(s.text(),
              expected::DISTANCE_HEADER +
                  expected::distance_row(miles ? "   3.1" : "   5.0", "KEN",
                                         "SUR", "TQ1234", "NEAR") +
                  expected::distance_row(miles ? "   6.2" : "  10.0", "KEN",
                                         "SUR", "TQ1234", "FAR") +
                  expected::DISTANCE_RULE);
  }
  free_parish_list(builder.head);
  reset_settings();
}

TEST(ParishTable, EmptyListPrintsHeaderAndFooterOnly) {
  reset_settings();
  // Only a printed row touches the counter, so a table without rows must leave this value as it
  // is.
  rows_on_page = 7;
  MemoryStream s;
  print_parish_table(s.file, nullptr, nullptr, NUMBERED);
  EXPECT_EQ(s.text(), expected::NUMBERED_HEADER + expected::NUMBERED_RULE);
  EXPECT_EQ(rows_on_page, 7);
}

// The page holds screen_rows() - 4 rows: the counter is reset by the first
// row of a table and whenever it has passed screen_rows() - 5.
TEST(ParishTable, RowCounterResetsAtTheFirstRowAndAtEveryPageEnd) {
  Parish p = parish("ROW", 0, 0);
  MemoryStream s;
  MemoryStream other;
  int rows = 0;
  int page = 0;
  std::vector<int> counts;
  std::string console;
  {
    // A pause, which must not come, would show here instead of waiting.
    ScriptedStdin input("");
    CapturedStdout captured;
    rows = screen_rows();
    page = rows - 4;
    rows_on_page = 1000;  // left by earlier tables
    // One row more than a page, so that the last one finds the page full and starts again from 1.
    // Windows under 6 rows are left out: with 5, a page holds a single row, and the row on the
    // other stream would count 1 instead of 2.
    for (int i = 1; i <= page + 1 && rows >= 6; ++i) {
      EXPECT_EQ(print_table_row(s.file, NUMBERED, p, i, 0, i == 1, false), 0);
      counts.push_back(rows_on_page);
    }
    // The counter is one for all tables and streams: another stream goes on
    // counting, and a first row starts again from 0.
    print_table_row(other.file, DISTANCE, p, 0, 1, false, false);
    counts.push_back(rows_on_page);
    print_table_row(other.file, DISTANCE, p, 0, 1, true, false);
    counts.push_back(rows_on_page);
    console = captured.finish();
  }
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  std::vector<int> expected_counts;
  for (int i = 1; i <= page; ++i) expected_counts.push_back(i);
  // In turn: the row after the full page, the row on the other stream that goes on counting, and
  // the first row that starts again.
  expected_counts.insert(expected_counts.end(), {1, 2, 1});
  EXPECT_EQ(counts, expected_counts);
  EXPECT_EQ(console, "");
  EXPECT_EQ(count_occurrences(s.text(), "\n"), page + 1);
}

TEST(ParishTable, WithoutScrollingEveryRowIsPrintedAndNothingPauses) {
  reset_settings();
  settings.screen_scrolling = 0;
  ParishList list = numbered_list(100);
  MemoryStream s;
  int rows = 0;
  std::string console;
  {
    ScriptedStdin input("");
    CapturedStdout captured;
    rows = screen_rows();
    print_parish_table(s.file, list, nullptr, NUMBERED);
    console = captured.finish();
  }
  free_parish_list(list);
  reset_settings();
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  EXPECT_EQ(s.text(), expected_table(100, {}));
  EXPECT_EQ(console, "");
  // The counter still wraps at each page end when nothing pauses. With 25 rows a page is 21, and
  // row 100 is the 16th of its page: 99 % 21 + 1 = 16.
  EXPECT_EQ(rows_on_page, (100 - 1) % (rows - 4) + 1);
}

// Prints numbered_list(n) to standard output with scrolling on and `keys`
// answering the pauses; returns what was written.
std::string paged_table(int n, const std::string& keys, int* rows) {
  // Scrolling is on because reset_settings leaves it so; it also undoes what an earlier test has
  // set.
  reset_settings();
  ParishList list = numbered_list(n);
  std::string out;
  {
    ScriptedStdin input(keys);
    CapturedStdout captured;
    *rows = screen_rows();
    rows_on_page = 0;
    // In a smaller window nothing is printed; callers look at *rows and skip. The table goes to
    // stdout so that pauses and rows are captured in one text, in the order they appear.
    if (*rows >= 6) print_parish_table(stdout, list, nullptr, NUMBERED);
    out = captured.finish();
  }
  free_parish_list(list);
  return out;
}

TEST(ParishTable, ScrollingPausesBeforeTheFirstRowOfEachNewPage) {
  int rows = 0;
  // Upper-case C and Q are keys like any other.
  std::string out = paged_table(50, "Q\nC\n\n\n", &rows);
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  const int page = rows - 4;
  std::vector<int> pauses;
  // With 25 rows the pauses come before rows 22 and 43; the next would be before 64, past the end
  // of the list.
  for (int i = page + 1; i <= 50; i += page) pauses.push_back(i);
  EXPECT_EQ(out, expected_table(50, pauses));
  if (rows == 25) {
    EXPECT_EQ(pauses, (std::vector<int>{22, 43}));
  }
}

TEST(ParishTable, CAtAPauseStopsPausingForThatTableOnly) {
  int rows = 0;
  // "c" answers the first pause, before row page + 1. It clears a local flag of
  // print_parish_table, not the setting, so no later table is affected.
  std::string out = paged_table(500, "c\n\n", &rows);
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  const int page = rows - 4;
  EXPECT_EQ(out, expected_table(500, {page + 1}));
  // The next table pauses again.
  out = paged_table(500, std::string(200, '\n'), &rows);
  // One pause for every full page that has a row after it: with 25 rows, 499 / 21 = 23.
  EXPECT_EQ(count_occurrences(out, expected::PAUSE), (500 - 1) / page);
}

TEST(ParishTable, QAtAPausePrintsThatRowAndTheFooter) {
  int rows = 0;
  std::string out = paged_table(500, "\nq\n\n", &rows);
  if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
  const int page = rows - 4;
  // Return passes the first pause and "q" answers the second. The key is looked at after the row
  // has been printed, so row 2 * page + 1 is still there: row 43 in a window of 25.
  EXPECT_EQ(out, expected_table(500, {page + 1, 2 * page + 1}, 2 * page + 1));
}

TEST(ParishTable, FirstRowIsNeverPrecededByAPause) {
  reset_settings();
  ParishList list = numbered_list(1);
  std::string out;
  int rows = 0;
  {
    ScriptedStdin input("");
    CapturedStdout captured;
    rows = screen_rows();
    // More than any page holds; the first row must clear it before the test for a full page, or a
    // pause would come.
    rows_on_page = 1000;
    print_parish_table(stdout, list, nullptr, NUMBERED);
    out = captured.finish();
  }
  free_parish_list(list);
  // With 5 rows the limit is 0, which a cleared counter does not pass. With 4 it is -1, and even
  // the first row would pause.
  if (rows < 5) GTEST_SKIP() << "window of " << rows << " rows";
  EXPECT_EQ(out, expected_table(1, {}));
}

TEST(ParishTable, RowReturnsTheKeyOfItsPause) {
  Parish p = parish("ROW", 0, 0);
  struct Case {
    std::string line;
    // An empty line gives 13, the carriage return; the end of the input gives 0, the same as no
    // pause at all.
    int key;
  } cases[] = {{"q\n", 'q'}, {"Q\n", 'Q'}, {"\n", 13}, {"", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Not a value that any case expects, so the 0 of the last case must come from the call.
    int key = -1;
    int rows = 0;
    std::string out;
    {
      ScriptedStdin input(c.line);
      CapturedStdout captured;
      rows = screen_rows();
      rows_on_page = rows;  // the page is full
      key = print_table_row(stdout, NUMBERED, p, 5, 0, false, true);
      out = captured.finish();
    }
    if (rows < 6) GTEST_SKIP() << "window of " << rows << " rows";
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(out, expected::PAUSE + expected::numbered_row("  5", "KEN", "SUR",
                                                            "TQ1234", "ROW"));
    // The pause clears the counter, and the row printed after it counts as 1.
    EXPECT_EQ(rows_on_page, 1);
  }
}

}  // namespace
