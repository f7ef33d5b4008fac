/*
 * Checks the CSV table mostly by a round trip: fixture answers are written with answer_csv, parsed
 * again with parse_csv, and the fields are compared with the rows they came from. One test goes
 * further and builds the table into a gazetteer, then decodes the binary records. Two others call
 * csv_field directly with single texts, to pin down the quoting, the formula guard and the
 * replacement of bytes. The expected columns depend on whether the answer carries longitude and
 * latitude, so the tests allow for builds with and without PROJ.
 */
#include "answers/csv_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "answers/answer_fixtures.h"
#include "gazetteer/record.h"
#include "gazetteer_files/csv_reader.h"
#include "gazetteer_files/gazetteer_build.h"
#include "lon_lat_build.h"

namespace {

using Fields = std::vector<std::string>;

// Suits only plain answers: a list of names would add a query column and a neighbours answer two
// more at the end, and the count of 10 or 8 would then fail. Its checks do not stop the caller, so
// a test that indexes the records has to check their number itself.
std::vector<CsvRecord> read_back(const Answer& answer) {
  std::string csv = answer_csv(answer);
  EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(csv, &problems);
  EXPECT_TRUE(problems.empty()) << csv;
  EXPECT_EQ(records.size(), answer.rows.size() + 1) << csv;
  // Without longitude and latitude, no lat and lon columns.
  const size_t columns = answer.lon_lat_missing.empty() ? 10 : 8;
  for (const CsvRecord& record : records) {
    EXPECT_EQ(record.fields.size(), columns) << csv;
  }
  return records;
}

// The distances follow from the grid squares: BATHFORD is 5 km east and 2 km north of BATH, so the
// square root of 29 gives 5.39 km, or 3.35 miles.
TEST(CsvWriter, EachRowReadsBackAsTheParishItWasMadeFrom) {
  struct Case {
    const char* what;
    Answer answer;
    std::vector<Fields> rows;  // name to unit; lat/lon are looked at below
  };
  const Case cases[] = {
      {"near, miles",
       near_bath_answer(),
       {{"BATH", "SOM", "ENG", "ST7464", "374", "164", "0.00", "miles"},
        {"BATHFORD", "SOM", "ENG", "ST7966", "379", "166", "3.35", "miles"},
        {"CHURCH END, \"OLD\" SIDE", "SOM", "ENG", "ST7060", "370", "160",
         "3.52", "miles"},
        {"ST MARY'S & <ST JOHN'S>", "WIL", "ENG", "", "383", "170", "6.72",
         "miles"}}},
      {"near, km",
       near_bath_answer(Unit::km),
       {{"BATH", "SOM", "ENG", "ST7464", "374", "164", "0.00", "km"},
        {"BATHFORD", "SOM", "ENG", "ST7966", "379", "166", "5.39", "km"},
        {"CHURCH END, \"OLD\" SIDE", "SOM", "ENG", "ST7060", "370", "160",
         "5.66", "km"},
        {"ST MARY'S & <ST JOHN'S>", "WIL", "ENG", "", "383", "170", "10.82",
         "km"}}},
      {"find, one position unknown",
       find_answer(),
       {{"ASH", "KEN", "ENG", "TQ6064", "560", "164", "", ""},
        {"ASH", "SRY", "ENG", "SU8951", "489", "151", "", ""},
        {"ASH", "DOR", "ENG", "", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer answer = located(c.answer);
    std::vector<CsvRecord> records = read_back(answer);
    ASSERT_EQ(records.size(), c.rows.size() + 1);
    Fields header = {"name",   "county",   "county2", "map_ref", "grid_x",
                     "grid_y", "distance", "unit",    "lat",     "lon"};
    if (!answer.lon_lat_missing.empty()) header.resize(8);
    EXPECT_EQ(records[0].fields, header);
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const Fields& got = records[i + 1].fields;
      // Stops here on a short record, since the next line takes eight fields without looking.
      ASSERT_GE(got.size(), 8u);
      EXPECT_EQ(Fields(got.begin(), got.begin() + 8), c.rows[i]);
      if (got.size() == 8) continue;
      if (answer.rows[i].parish.grid_known) {
        // Six decimals are written, so rounding moves a value by at most 0.0000005 degrees, which
        // is within the tolerance.
        EXPECT_NEAR(std::atof(got[8].c_str()), answer.rows[i].position.lat,
                    1e-6);
        EXPECT_NEAR(std::atof(got[9].c_str()), answer.rows[i].position.lon,
                    1e-6);
      } else {
        // Compared as text, because atof would turn an empty cell into 0, a real latitude and
        // longitude.
        EXPECT_EQ(got[8], "");
        EXPECT_EQ(got[9], "");
      }
    }
  }
}

TEST(CsvWriter, BathLiesWhereItIsOnTheMap) {
  // Without the two columns a record has eight fields, and fields[8] and fields[9] below would lie
  // past its end.
  SKIP_WITHOUT_LON_LAT();
  std::vector<CsvRecord> records = read_back(located(near_bath_answer()));
  EXPECT_NEAR(std::atof(records[1].fields[8].c_str()), 51.38, 0.02);
  EXPECT_NEAR(std::atof(records[1].fields[9].c_str()), -2.36, 0.02);
}

// An answer without longitude and latitude (a build without PROJ) leaves
// out their columns, in the header and in every row, and keeps the rest.
TEST(CsvWriter, WithoutLongitudeAndLatitudeTheirColumnsAreLeftOut) {
  const Answer answers[] = {near_bath_answer(), find_answer()};
  for (const Answer& answer : answers) {
    std::string with = answer_csv(answer);
    // The writer only asks whether the reason is empty, so its wording does not matter.
    std::string without = answer_csv(without_lon_lat(answer, "why"));
    std::vector<CsvProblem> problems;
    std::vector<CsvRecord> full = parse_csv(with, &problems);
    std::vector<CsvRecord> cut = parse_csv(without, &problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(cut.size(), full.size());
    EXPECT_EQ(cut[0].fields, (Fields{"name", "county", "county2", "map_ref",
                                     "grid_x", "grid_y", "distance", "unit"}));
    for (size_t i = 0; i < cut.size(); ++i) {
      // Latitude and longitude are the last two fields of these answers, so dropping two from the
      // end leaves what the shorter table must hold.
      Fields kept(full[i].fields.begin(), full[i].fields.end() - 2);
      EXPECT_EQ(cut[i].fields, kept);
    }
    EXPECT_EQ(without.substr(without.size() - 2), "\r\n");
  }
}

// The first six columns are those of a places table, so an answer can be
// built into a gazetteer of its own: the records come back unchanged.
TEST(CsvWriter, TheTableBuildsIntoTheSameRecords) {
  for (const Answer& answer : {near_bath_answer(), find_answer()}) {
    BuiltGazetteer built = build_gazetteer(answer_csv(answer), "answer.csv");
    // The message is evaluated only when the assertion fails, so the first problem is read only
    // when there are problems.
    ASSERT_TRUE(built.problems == 0) << problem_texts(built)[0];
    ASSERT_EQ(built.records, static_cast<long>(answer.rows.size()));
    for (long r = 0; r < built.records; ++r) {
      Parish parish{};
      decode_record(built.content.data() + r * RECORD_SIZE, &parish);
      bool listed = false;
      // Any row may match, so the records need not keep the order of the table.
      for (const AnswerRow& row : answer.rows) {
        listed = listed || same_parish(row.parish, parish);
      }
      EXPECT_TRUE(listed) << parish.name;
    }
  }
}

TEST(CsvWriter, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const std::pair<const char*, const char*> cases[] = {
      {"BATH", "BATH"},
      {"CHURCH END, EVERSHOLT", "\"CHURCH END, EVERSHOLT\""},
      {"O\"BRIEN", "\"O\"\"BRIEN\""},
      {"TWO\nLINES", "\"TWO\nLINES\""},
      {"", ""},
  };
  for (const auto& [field, written] : cases) {
    EXPECT_EQ(csv_field(field), written);
  }
}

TEST(CsvWriter, TextCellsAreNeverFormulasNorControlsAndAlwaysUtf8) {
  const std::string fffd = "\xef\xbf\xbd";
  // Replacement comes first, then the apostrophe, then the quotes. So a NUL before = becomes
  // U+FFFD and needs no apostrophe, while a leading carriage return gets one inside the quotes.
  // The NUL case gives its length, as a plain literal would end at the NUL, and the C1 case is
  // split so that the 2 is not read as part of the hex escape.
  const std::pair<std::string, std::string> cases[] = {
      // A tab or a carriage return first hides a formula from some checks.
      {"\t=1+1", "'\t=1+1"},
      {"\r=1+1", "\"'\r=1+1\""},
      {"A\tB", "A\tB"},
      // Whatever a terminal obeys is not written: C0 controls, DEL, C1.
      {"\x1b]0;TITLE\x07", fffd + "]0;TITLE" + fffd},
      {"A\x1b[31mB", "A" + fffd + "[31mB"},
      {"DEL\x7f", "DEL" + fffd},
      {"\xc2\x9b"
       "2J\xc2\x85",
       fffd + "2J" + fffd},
      {std::string("\0=", 2), fffd + "="},
      {"=1+1", "'=1+1"},
      {"+44", "'+44"},
      {"-2", "'-2"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
      {"A=B", "A=B"},
      {"'QUOTED", "'QUOTED"},
      {"ST\xc9TIENNE", "ST\xef\xbf\xbdTIENNE"},
      {"\xff=", "\xef\xbf\xbd="},
      {"\xc3\x89TAPLES", "\xc3\x89TAPLES"},
  };
  for (const auto& [field, written] : cases) {
    EXPECT_EQ(csv_field(field), written) << field;
  }
}

TEST(CsvWriter, NegativeNumbersStayNumbers) {
  Answer answer;
  // The same minus sign is guarded in the name and the map reference, which are text cells, but
  // not in the grid and degree cells. The position is given longitude first, while the table
  // writes latitude first.
  answer.rows.push_back(
      {.parish = fixture_parish("-MINUS", "=CO", "-1", -5, -7),
       .position = LonLat{true, -2.5, 51.25}});
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(answer_csv(answer), &problems);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].fields,
            (std::vector<std::string>{"'-MINUS", "'=CO", "ENG", "'-1", "-5",
                                      "-7", "", "", "51.250000", "-2.500000"}));
}

}  // namespace
