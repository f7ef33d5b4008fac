/*
 * Tests parse_csv on short texts held in the code, checking the fields, the line number kept for
 * each record and the faults reported. Together they cover quoting, empty lines, the byte order
 * mark, a missing final line end and carriage returns.
 */
#include "gazetteer_files/csv_reader.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

TEST(CsvReader, QuotedFieldsHoldCommasQuotesAndLineEnds) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(
      "a,b,c\r\n"
      "\"CHURCH END, EVERSHOLT\",\"O\"\"BRIEN\",\"\"\r\n"
      "\"TWO\nLINES\",x,\"y\"\n"
      "last,,\n",
      &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[1].fields,
            (Fields{"CHURCH END, EVERSHOLT", "O\"BRIEN", ""}));
  EXPECT_EQ(records[2].fields, (Fields{"TWO\nLINES", "x", "y"}));
  // The record after a quoted line end starts one line further on.
  EXPECT_EQ(records[2].line, 3);
  EXPECT_EQ(records[3].line, 5);
  EXPECT_EQ(records[3].fields, (Fields{"last", "", ""}));
}

TEST(CsvReader, EmptyLinesAndAByteOrderMarkHoldNoRecord) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records =
      parse_csv("\xEF\xBB\xBFname,x\n\n\r\nBATH,1", &problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].fields, (Fields{"name", "x"}));
  EXPECT_EQ(records[1].line, 4);
  EXPECT_EQ(records[1].fields, (Fields{"BATH", "1"}));  // no final line end
}

TEST(CsvReader, AFieldEndingInACommaAtTheEndOfTheTextIsEmpty) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv("a,", &problems);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].fields, (Fields{"a", ""}));
}

TEST(CsvReader, QuotingFaultsAreReportedAndTheLinesAfterThemStillRead) {
  struct Case {
    const char* text;
    long line;
    const char* what;
    size_t records;  // records read despite the fault
  };
  const Case cases[] = {
      {"a,b\n\"AB\"C,D\nx,y\n", 2,
       "text after the closing double quote of a field", 2},
      {"a,b\nO\"BRIEN,D\nx,y\n", 2,
       "a double quote inside a field that is not quoted", 2},
      {"a,b\nx,y\n\"OPEN,D\nx,y\n", 3, "a double quote that is never closed",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<CsvProblem> problems;
    std::vector<CsvRecord> records = parse_csv(c.text, &problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, c.line);
    EXPECT_EQ(problems[0].what, c.what);
    EXPECT_EQ(records.size(), c.records);
  }
}

TEST(CsvReader, ALoneCarriageReturnIsPartOfTheField) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv("a\rb,c\r\n", &problems);
  ASSERT_EQ(records.size(), 1u);
  // CR ends a line only when LF follows it directly.
  EXPECT_EQ(records[0].fields, (Fields{"a\rb", "c"}));
}

}  // namespace
