/*
 * Tests the conversion of a places table into gazetteer records at two levels. The GazetteerBuild
 * tests hand CSV text to build_gazetteer in this process and compare its messages and record
 * bytes; nearly all go through build_and_check, which also runs the checker over what was built.
 * The BuildCommand tests start the tool's own binary in a temporary folder and look at the exit
 * status, both output streams and the files that are left. Expected records are put together by
 * record_line, and messages are compared as exact text in most tests, so a change of wording in
 * the build shows up here.
 */
#include "gazetteer_files/gazetteer_build.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "gazetteer/record.h"
#include "gazetteer_files/gazetteer_check.h"
#include "harness.h"
#include "pty_session.h"

namespace {

const std::string HEADER = "name,county,county2,map_ref,grid_x,grid_y\n";

// Every table that the build accepts without a warning about its map
// references gives a file that passes the check.
BuiltGazetteer build_and_check(const std::string& csv,
                               const std::string& label) {
  // A table with problems gives empty content, so the check runs just for accepted tables. A test
  // whose rows draw a warning about a map reference has to call build_gazetteer itself, since the
  // check reports such a record as a problem.
  BuiltGazetteer built = build_gazetteer(csv, label);
  if (built.problems == 0) {
    CheckReport report = check_gazetteer(built.content, "built.dat");
    EXPECT_EQ(report.problems, std::vector<std::string>{}) << csv;
    EXPECT_EQ(report.records, built.records);
  }
  return built;
}

// Cuts by RECORD_SIZE and not at line ends. At the end substr gives what is left, so content that
// is not a whole number of records yields a shorter last piece, which then fails the comparison.
std::vector<std::string> lines_of(const std::string& content) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < content.size(); at += RECORD_SIZE) {
    lines.push_back(content.substr(at, RECORD_SIZE));
  }
  return lines;
}

std::vector<std::string> names_of(const std::string& content) {
  std::vector<std::string> names;
  for (const std::string& line : lines_of(content)) {
    // The name is the first 45 bytes of a record, padded with spaces. For a field of spaces alone
    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string is erased and the
    // name comes out empty.
    std::string name = line.substr(0, 45);
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  return names;
}

TEST(GazetteerBuild, GoodRowsBecomeRecordLines) {
  BuiltGazetteer built = build_and_check(
      HEADER +
          "Bath,SOM,ENG,ST7464,374,164\n"
          "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA,KEN,ENG,XX0000,-999,"
          "9999\n"
          "ST. IVES,CON,ENG,,+7,0042\n"
          "X,ABC,ABC,SV,  5 , 6\n",
      "t.csv");
  EXPECT_TRUE(built.problems == 0);
  EXPECT_EQ(built.records, 4);
  // The rows sit at the edges of what is accepted: a name of exactly 45 characters, the
  // coordinates -999 and 9999, and an empty map reference. Coordinates are stored by value,
  // right-aligned in four characters, so "+7" becomes "   7" and "0042" becomes "  42"; spaces
  // around a number are dropped. The row of A's is second in the table and first in the file,
  // because the records are sorted.
  EXPECT_EQ(lines_of(built.content),
            (std::vector<std::string>{
                record_line(std::string(45, 'A'), "KEN", "ENG", "XX0000",
                            "-999", "9999"),
                record_line("BATH", "SOM", "ENG", "ST7464", " 374", " 164"),
                record_line("ST. IVES", "CON", "ENG", "", "   7", "  42"),
                record_line("X", "ABC", "ABC", "SV", "   5", "   6"),
            }));
}

TEST(GazetteerBuild, ColumnsAreFoundByNameAndOthersIgnored) {
  BuiltGazetteer built = build_and_check(
      "id,grid_y,map_ref,county2,county,grid_x,name,note\n"
      "7,164,ST7464,ENG,SOM,374,BATH,spa\n",
      "t.csv");
  // The id and note columns are unknown to the build and raise neither a problem nor a warning.
  // The six known ones stand in another order than in CSV_COLUMNS.
  EXPECT_TRUE(built.problems == 0);
  EXPECT_EQ(built.content,
            record_line("BATH", "SOM", "ENG", "ST7464", 374, 164));
}

TEST(GazetteerBuild, EachBadRowIsReportedWithItsLine) {
  struct Case {
    std::string row;
    std::string message;  // after "t.csv:2: "
  };
  const std::string name46(46, 'B');
  // The coordinate limits follow from the four characters of the field: 10000 and -1000 both need
  // five. The number of twenty digits is beyond 64 bits and still has to get the message about the
  // range, so its value must not wrap around on the way. A tab is plain text in a table with
  // commas and is then refused as a control character, and a coordinate of spaces alone counts as
  // empty.
  const Case cases[] = {
      {",SOM,ENG,ST7464,374,164", "empty name"},
      {"   ,SOM,ENG,ST7464,374,164", "empty name"},
      {name46 + ",SOM,ENG,ST7464,374,164",
       "name \"" + name46 + "\" is longer than 45 characters (46)"},
      {"BATH,SO,ENG,ST7464,374,164", "county \"SO\" is not 3 characters"},
      {"BATH,SOM,ENGL,ST7464,374,164", "county2 \"ENGL\" is not 3 characters"},
      {"BATH,SOM,,ST7464,374,164", "county2 \"\" is not 3 characters"},
      {"BATH,SOM,ENG,ST74645,374,164",
       "map_ref \"ST74645\" is longer than 6 characters"},
      {"BATH,SOM,ENG,ST7464,37.4,164", "grid_x \"37.4\" is not a whole number"},
      {"BATH,SOM,ENG,ST7464,-,164", "grid_x \"-\" is not a whole number"},
      {"BATH,SOM,ENG,ST7464,3 4,164", "grid_x \"3 4\" is not a whole number"},
      {"BATH,SOM,ENG,ST7464,374,x1", "grid_y \"x1\" is not a whole number"},
      {"BATH,SOM,ENG,ST7464,374,10000",
       "grid_y \"10000\" does not fit in 4 characters (-999 to 9999)"},
      {"BATH,SOM,ENG,ST7464,-1000,164",
       "grid_x \"-1000\" does not fit in 4 characters (-999 to 9999)"},
      {"BATH,SOM,ENG,ST7464,99999999999999999999,164",
       "grid_x \"99999999999999999999\" does not fit in 4 characters (-999 "
       "to 9999)"},
      {"BA\tTH,SOM,ENG,ST7464,374,164", "control character 0x09 in name"},
      {"\"BA\nTH\",SOM,ENG,ST7464,374,164", "control character 0x0A in name"},
      {"BATH,SOM,ENG,ST\x7f,374,164", "control character 0x7F in map_ref"},
      {"BATH,S\xC3\x96M,ENG,ST7464,374,164",
       "county \"S\\xC3\\x96M\" is not ASCII"},
      {"B\xC4TH,SOM,ENG,ST7464,374,164",
       "name \"B\\xC4TH\" is not UTF-8 (write the table in UTF-8)"},
      // The character that has no spelling is named, among letters that
      // have one.
      {"Bath \xE2\x98\x83,SOM,ENG,ST7464,374,164",
       "name \"Bath \xE2\x98\x83\" has a character without an ASCII "
       "spelling: \"\xE2\x98\x83\" (U+2603)"},
      {"Ynys M\xC3\xB4n \xE2\x98\x83,SOM,ENG,ST7464,374,164",
       "name \"Ynys M\xC3\xB4n \xE2\x98\x83\" has a character without an "
       "ASCII spelling: \"\xE2\x98\x83\" (U+2603)"},
      {"\xF0\x9F\x8F\xB0 Castle,SOM,ENG,ST7464,374,164",
       "name \"\xF0\x9F\x8F\xB0 Castle\" has a character without an ASCII "
       "spelling: \"\xF0\x9F\x8F\xB0\" (U+1F3F0)"},
      {"BATH,SOM,ENG", "missing column \"map_ref\""},
      {"BATH,SOM,ENG,ST7464,374,164,extra",
       "the row has 7 fields, the header 6"},
      {"BATH,SOM,ENG,ST7464,,164",
       "grid_y is given and grid_x is empty (give both, or neither for an "
       "unknown position)"},
      {"BATH,SOM,ENG,ST7464,374,  ",
       "grid_x is given and grid_y is empty (give both, or neither for an "
       "unknown position)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    BuiltGazetteer built = build_and_check(HEADER + c.row + "\n", "t.csv");
    // The comparison is with a list of exactly one message, so a bad row must not draw others
    // after the first fault. "BATH,SOM,ENG" lacks three columns, and map_ref alone is named.
    EXPECT_EQ(problem_texts(built),
              (std::vector<std::string>{"t.csv:2: " + c.message}));
    EXPECT_EQ(built.content, "");
    EXPECT_EQ(built.records, 0);
  }
}

TEST(GazetteerBuild, EveryProblemOfEveryRowIsReportedInLineOrder) {
  BuiltGazetteer built =
      build_and_check(HEADER +
                          ",SOM,ENG,ST7464,374,164\n"
                          "BATH,SOM,ENG,ST7464,374,164\n"
                          "\"OPEN\"X,SOM,ENG,ST7464,374,164\n"
                          "\n"
                          "BATH,SO,ENG,ST7464,37.4,164\n",
                      "places.csv");
  EXPECT_EQ(problem_texts(built),
            (std::vector<std::string>{
                "places.csv:2: empty name",
                "places.csv:4: text after the closing double quote of a field",
                "places.csv:6: county \"SO\" is not 3 characters",
                "places.csv:6: grid_x \"37.4\" is not a whole number",
            }));
  EXPECT_EQ(built.content, "");
}

TEST(GazetteerBuild, AHeaderWithoutAColumnIsRefused) {
  struct Case {
    std::string csv;
    std::string message;
  };
  const Case cases[] = {
      {"", "t.csv:1: no header line"},
      {"\n\n", "t.csv:1: no header line"},
      {"name,county,county2,map_ref,grid_x\nBATH,SOM,ENG,ST7464,374\n",
       "t.csv:1: missing column \"grid_y\" in the header (columns separated "
       "by commas)"},
      {"name;county;county2;map_ref;grid_x\nBATH;SOM;ENG;ST7464;374\n",
       "t.csv:1: missing column \"grid_y\" in the header (columns separated "
       "by semicolons)"},
      {"place|county|county2\nBATH|SOM|ENG\n",
       "t.csv:1: the header names none of the columns name, county, county2, "
       "map_ref, grid_x and grid_y, with commas, semicolons or tabs between "
       "them"},
      {"\nname,county,county2,map_ref,grid_x,grid_y,name\n",
       "t.csv:2: column \"name\" appears twice in the header"},
      {"\"name,county\n", "t.csv:1: a double quote that is never closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    BuiltGazetteer built = build_and_check(c.csv, "t.csv");
    EXPECT_EQ(problem_texts(built), (std::vector<std::string>{c.message}));
  }
}

TEST(GazetteerBuild, AHeaderWithoutRowsIsRefused) {
  // Blank lines after the header do not count as rows. The third table starts with the UTF-8 byte
  // order mark, which must be skipped before the names are matched; otherwise the first column
  // would not be found as "name" and another message would come.
  for (const std::string& csv :
       {HEADER, HEADER + "\n\n", "\xEF\xBB\xBF" + HEADER}) {
    SCOPED_TRACE(csv);
    BuiltGazetteer built = build_and_check(csv, "t.csv");
    EXPECT_EQ(
        problem_texts(built),
        (std::vector<std::string>{"t.csv:1: no rows after the header line"}));
  }
  // The message carries the line of the header itself, here 2 because of the blank line before it.
  BuiltGazetteer built = build_and_check("\n" + HEADER, "t.csv");
  EXPECT_EQ(
      problem_texts(built),
      (std::vector<std::string>{"t.csv:2: no rows after the header line"}));
}

// Spreadsheets in many countries write semicolons, and exports often tabs;
// the header's names are found in any case.
TEST(GazetteerBuild, TheSeparatorIsTheOneThatMakesTheHeaderNameTheColumns) {
  const std::string bath =
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164);
  const std::string church =
      record_line("CHURCH END, EVERSHOLT", "BDF", "ENG", "SP9832", 498, 232);
  struct Case {
    std::string csv;
    std::string content;
  };
  // The table with "note,with,commas" has commas in its header and in its row, yet semicolons must
  // win: split at commas, no cell of that header would be a column name. Its last cell is then one
  // unknown column, and "a,b" is one field under it. The cell " name " also shows that spaces
  // around a header name are dropped.
  const Case cases[] = {
      {"Name,County,COUNTY2,Map_Ref,grid_X,GRID_Y\nBath,SOM,ENG,ST7464,374,164\n",
       bath},
      {"name;county;county2;map_ref;grid_x;grid_y\r\n"
       "Bath;SOM;ENG;ST7464;374;164\r\n",
       bath},
      {"name\tcounty\tcounty2\tmap_ref\tgrid_x\tgrid_y\n"
       "Bath\tSOM\tENG\tST7464\t374\t164\n",
       bath},
      {" name ; county;county2;map_ref;grid_x;grid_y;note,with,commas\n"
       "\"Church End, Eversholt\";BDF;ENG;SP9832;498;232;a,b\n",
       church},
      {"name;county;county2;map_ref;grid_x;grid_y\n"
       "\"Church End, Eversholt\";BDF;ENG;SP9832;498;232\n",
       church},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    BuiltGazetteer built = build_and_check(c.csv, "t.csv");
    EXPECT_EQ(problem_texts(built), std::vector<std::string>{});
    EXPECT_EQ(built.content, c.content);
  }
  // A semicolon in a field of a comma-separated table is text.
  BuiltGazetteer built =
      build_and_check(HEADER + "\"A;B\",SOM,ENG,ST7464,374,164\n", "t.csv");
  EXPECT_EQ(built.content,
            record_line("A;B", "SOM", "ENG", "ST7464", 374, 164));
}

// Names written with letters outside ASCII are spelled in ASCII as ICU's
// Any-Latin; Latin-ASCII spells them, and each such row is warned about
// with both spellings.
TEST(GazetteerBuild, NamesOutsideAsciiAreTransliteratedWithAWarning) {
  struct Case {
    std::string name;
    std::string stored;
  };
  // Some literals are cut in two after a \x escape. Such an escape takes in every hex digit that
  // follows, so "\xB8" written together with "bing" would swallow the b, and "\x9F" the e.
  const Case cases[] = {
      {"Ynys M\xC3\xB4n", "YNYS MON"},
      {"B\xC3\x84TH", "BATH"},
      {"\xC3\x86r\xC3\xB8sk\xC3\xB8"
       "bing",
       "AEROSKOBING"},
      {"Stra\xC3\x9F"
       "e",
       "STRASSE"},
      {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "MOSKVA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    BuiltGazetteer built =
        build_and_check(HEADER + "BOX,WIL,ENG,ST8368,383,168\n" + c.name +
                            ",SOM,ENG,ST7464,374,164\n",
                        "t.csv");
    EXPECT_EQ(problem_texts(built), std::vector<std::string>{});
    EXPECT_EQ(warning_texts(built),
              (std::vector<std::string>{"t.csv:3: warning: name \"" + c.name +
                                        "\" written as \"" + c.stored + "\""}));
    std::vector<std::string> names = names_of(built.content);
    // Searched for and not taken by position, because the sorting puts some of these names before
    // BOX (BATH, AEROSKOBING) and others after it (MOSKVA, STRASSE, YNYS MON).
    EXPECT_NE(std::find(names.begin(), names.end(), c.stored), names.end());
  }
  // The limit of 45 characters is that of the name as stored.
  const std::string long_name = std::string(44, 'A') + "\xC3\x86";
  // The name has 45 characters as typed, 44 A's and one AE ligature. The ligature is spelled with
  // two letters, which makes 46 and breaks the limit; the message shows the spelled name.
  BuiltGazetteer built = build_and_check(
      HEADER + long_name + ",SOM,ENG,ST7464,374,164\n", "t.csv");
  EXPECT_EQ(
      problem_texts(built),
      (std::vector<std::string>{"t.csv:2: name \"" + std::string(44, 'A') +
                                "AE\" is longer than 45 characters (46)"}));
}

// The example of the manual page: SP9832 is the square at 498,232, so a
// row that gives 398,232 has one of the two wrong. The build keeps the row
// and warns; the check reports the record.
TEST(GazetteerBuild, AMapReferenceThatDisagreesWithThePositionIsWarnedAbout) {
  // Calls build_gazetteer directly, since the check at the end is meant to find problems here.
  // ST76 is the 10-km square from 370,160, so it spans 370 to 379 and 160 to 169: Bath at 374,164
  // lies inside and Box at 383,168 does not. The rows without a map reference or without a
  // position have nothing to compare and draw no warning, nor does the one-letter reference O1534.
  BuiltGazetteer built =
      build_gazetteer(HEADER +
                          "\"Church End, Eversholt\",BDF,ENG,SP9832,398,232\n"
                          "Bath,SOM,ENG,ST76,374,164\n"
                          "Box,WIL,ENG,ST76,383,168\n"
                          "Corston,SOM,ENG,,369,165\n"
                          "Dublin,DUB,IRL,O1534,315,234\n"
                          "Wick,CAI,SCT,ND3650,,\n",
                      "t.csv");
  EXPECT_EQ(problem_texts(built), std::vector<std::string>{});
  EXPECT_EQ(built.records, 6);
  EXPECT_EQ(warning_texts(built),
            (std::vector<std::string>{
                "t.csv:2: warning: map_ref \"SP9832\" names the 1-km square at "
                "498,232, which does not hold the grid position 398,232",
                "t.csv:4: warning: map_ref \"ST76\" names the 10-km square at "
                "370,160, which does not hold the grid position 383,168",
            }));
  // The build goes by the lines of the table, the check by the sorted records, counted from 0.
  // Bath is record 0, Box 1 and Church End 2, so the two findings come in the opposite order here.
  CheckReport report = check_gazetteer(built.content, "b.dat");
  EXPECT_EQ(report.problems,
            (std::vector<std::string>{
                "b.dat: record 1: map_ref \"ST76\" names the 10-km square at "
                "370,160, which does not hold the grid position 383,168",
                "b.dat: record 2: map_ref \"SP9832\" names the 1-km square at "
                "498,232, which does not hold the grid position 398,232",
            }));
}

TEST(GazetteerBuild, RowsThatRepeatARecordAreWarnedAboutAndKept) {
  BuiltGazetteer built = build_and_check(
      "name,county,county2,map_ref,grid_x,grid_y,note\n"
      "BATH,SOM,ENG,ST7464,374,164,a\n"
      "BOX,WIL,ENG,ST8368,383,168,a\n"
      "Bath,SOM,ENG,ST7464,374,164,b\n"
      "BATH,SOM,ENG,ST7465,374,165,c\n"
      "BOX,WIL,ENG,ST8368,383,168,a\n"
      "BATH,SOM,ENG,ST7464,374,164,a\n",
      "t.csv");
  EXPECT_TRUE(built.problems == 0);
  EXPECT_EQ(warning_texts(built),
            (std::vector<std::string>{
                "t.csv:4: warning: the same record as line 2",
                "t.csv:6: warning: the same record as line 3",
                "t.csv:7: warning: the same record as line 2",
            }));
  EXPECT_EQ(built.records, 6);
  EXPECT_EQ(
      names_of(built.content),
      (std::vector<std::string>{"BATH", "BATH", "BATH", "BATH", "BOX", "BOX"}));
}

TEST(GazetteerBuild, QuotedFieldsAreUnquoted) {
  BuiltGazetteer built = build_and_check(
      "\"name\",\"county\",county2,map_ref,grid_x,grid_y\r\n"
      "\"CHURCH END, EVERSHOLT\",\"BDF\",ENG,SV0102,1,2\r\n"
      "\"O\"\"BRIEN'S \"\"END\"\"\",KEN,ENG,\"TQ\",\"\",\"\"\r\n",
      "t.csv");
  EXPECT_TRUE(built.problems == 0);
  // Between quotes a comma is text and a doubled quote stands for one. Quoted empty coordinates
  // count as blank, just as unquoted ones do, and the CR before the line end does not become part
  // of the last field.
  EXPECT_EQ(
      lines_of(built.content),
      (std::vector<std::string>{
          record_line("CHURCH END, EVERSHOLT", "BDF", "ENG", "SV0102", 1, 2),
          record_line("O\"BRIEN'S \"END\"", "KEN", "ENG", "TQ", "    ", "    "),
      }));
}

TEST(GazetteerBuild, RecordsAreInByteOrderOfThePaddedUpperCaseName) {
  // ' ' < '\'' < '-' < '.' < 'A': space-padding sorts a name before every
  // longer name that begins with it.
  BuiltGazetteer built =
      build_and_check(HEADER +
                          "STAFFORD,STS,ENG,SJ9223,392,323\n"
                          "st. ives,CON,ENG,SW5140,151,40\n"
                          "ST-X,CON,ENG,SW5140,151,40\n"
                          "ST'X,CON,ENG,SW5140,151,40\n"
                          "ST IVES,HUN,ENG,TL3171,531,271\n"
                          "ST,CON,ENG,SW5140,151,40\n"
                          "Stafford Abbey,STS,ENG,SJ9223,392,323\n",
                      "t.csv");
  EXPECT_TRUE(built.problems == 0);
  // The order is that of the names as stored. Sorted as typed, "st. ives" would come last, since
  // small letters follow the capitals in ASCII.
  EXPECT_EQ(
      names_of(built.content),
      (std::vector<std::string>{"ST", "ST IVES", "ST'X", "ST-X", "ST. IVES",
                                "STAFFORD", "STAFFORD ABBEY"}));
}

TEST(GazetteerBuild, EqualNamesGoByCountyCodeMapAndCoordinates) {
  const std::vector<std::string> rows = {
      "ASH,SRY,ENG,SU8950,489,150\n", "ASH,KEN,ENG,TQ6064,560,164\n",
      "ASH,KEN,ENG,TS2858,528,158\n", "ASH,KEN,ENG,TS2858,,\n",
      "ASH,KEN,ENG,TS2858,528,-1\n",  "ASH,KEN,ENG,TS2858,-5,158\n",
      "ASH,KEN,ENG,TS2858,10,158\n",  "ASH,KEN,ENG,TS2858,10,-3\n",
      "ASH,KEN,AAA,TS2858,528,158\n",
  };
  // The fields decide in turn: county, county2, map_ref, grid_x, grid_y. Coordinates are compared
  // as their four stored characters, not as numbers: blanks come first, then "  -5" before "  10"
  // because '-' is less than '1', and "  -3" before " 158" because a space is less than '1'.
  const std::vector<std::string> expected = {
      record_line("ASH", "KEN", "AAA", "TS2858", 528, 158),
      record_line("ASH", "KEN", "ENG", "TQ6064", 560, 164),
      record_line("ASH", "KEN", "ENG", "TS2858", "    ", "    "),
      record_line("ASH", "KEN", "ENG", "TS2858", -5, 158),
      record_line("ASH", "KEN", "ENG", "TS2858", 10, -3),
      record_line("ASH", "KEN", "ENG", "TS2858", 10, 158),
      record_line("ASH", "KEN", "ENG", "TS2858", 528, -1),
      record_line("ASH", "KEN", "ENG", "TS2858", 528, 158),
      record_line("ASH", "SRY", "ENG", "SU8950", 489, 150),
  };
  // Whatever the order of the table, the file comes out the same.
  std::vector<std::string> order = rows;
  for (int round = 0; round < 3; ++round) {
    std::string csv = HEADER;
    for (const std::string& row : order) csv += row;
    BuiltGazetteer built = build_and_check(csv, "t.csv");
    EXPECT_TRUE(built.problems == 0);
    EXPECT_EQ(lines_of(built.content), expected);
    // Changes the order of the rows for the next round. The second round reads rows 7 down to 1
    // and then 9 and 8 of the list above.
    std::reverse(order.begin(), order.end());
    std::rotate(order.begin(), order.begin() + 2, order.end());
  }
}

TEST(GazetteerBuild, BlankCoordinatesAreFourSpacesAndAnUnknownPosition) {
  BuiltGazetteer built = build_and_check(HEADER +
                                             "B,SOM,ENG,ST7464,  , \n"
                                             "C,SOM,ENG,,,\n",
                                         "t.csv");
  ASSERT_TRUE(built.problems == 0);
  std::vector<std::string> lines = lines_of(built.content);
  // Stops the test here if the number of records is wrong, because the lines below index into the
  // list.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], record_line("B", "SOM", "ENG", "ST7464", "    ", "    "));
  EXPECT_EQ(lines[1], record_line("C", "SOM", "ENG", "", "    ", "    "));
  for (const std::string& line : lines) {
    Parish parish{};
    // Reads the record back with the decoder: four spaces must come out as no known position and
    // not as a position of 0,0.
    decode_record(line.data(), &parish);
    EXPECT_FALSE(parish.grid_known) << line;
  }
}

// The command as a user runs it: files, messages and exit statuses.
class BuildCommand : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture object for each test, so every test starts with a folder of its
  // own and the listings below hold just what that test put there.
  TempDir dir;
  // Runs with the temporary folder as the working directory, so plain file names resolve there and
  // appear unchanged in the messages. The empty string is what the tool gets on standard input.
  RunResult build(const std::string& csv, const std::string& out) {
    return run_program(dir.path, "", VELMORAN_TOOL_BIN, {"build", csv, out});
  }
  // Comparing the whole listing also catches a leftover that a test would not think to look for,
  // such as a temporary output file.
  std::vector<std::string> files() { return files_in(dir.path); }
};

TEST_F(BuildCommand, WritesTheSortedGazetteer) {
  write_file(dir.file("p.csv"), HEADER +
                                    "BATHFORD,SOM,ENG,ST7966,379,166\n"
                                    "BATH,SOM,ENG,ST7464,374,164\n");
  write_file(dir.file("out.dat"), "an older gazetteer");
  RunResult r = build("p.csv", "out.dat");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "2 records written to out.dat\n");
  // The older content is shorter than the new one and must be gone entirely. The two rows are
  // given in the wrong order and have to come out sorted.
  EXPECT_EQ(read_file(dir.file("out.dat")),
            record_line("BATH", "SOM", "ENG", "ST7464", 374, 164) +
                record_line("BATHFORD", "SOM", "ENG", "ST7966", 379, 166));
  EXPECT_EQ(files(), (std::vector<std::string>{"out.dat", "p.csv"}));
}

TEST_F(BuildCommand, BadRowsWriteNothing) {
  write_file(dir.file("p.csv"), HEADER +
                                    "BATH,SOM,ENG,ST7464,374,164\n"
                                    ",SOM,ENG,ST7464,374,164\n"
                                    "BOX,WIL,ENG,ST8368,383,16800\n");
  RunResult r = build("p.csv", "new.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "p.csv:3: empty name\n"
            "p.csv:4: grid_y \"16800\" does not fit in 4 characters (-999 to "
            "9999)\n"
            "new.dat: not written (2 problems)\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"p.csv"}));

  // An existing gazetteer is left as it was.
  write_file(dir.file("old.dat"), "kept");
  r = build("p.csv", "old.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir.file("old.dat")), "kept");
  EXPECT_EQ(files(), (std::vector<std::string>{"old.dat", "p.csv"}));
}

TEST_F(BuildCommand, FilesThatCannotBeReadOrWritten) {
  RunResult r = build("missing.csv", "out.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "missing.csv: cannot read: No such file or directory\n");

  write_file(dir.file("p.csv"), HEADER + "BATH,SOM,ENG,ST7464,374,164\n");
  // The table is good this time, so the failure comes from the output side and the message carries
  // the name of the output.
  r = build("p.csv", "no-such-dir/out.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "no-such-dir/out.dat: cannot write: No such file or directory\n");
  EXPECT_EQ(files(), (std::vector<std::string>{"p.csv"}));
}

TEST_F(BuildCommand, ReadsARegularFileOrStandardInputWithBoundedLines) {
  const std::string row = "BATH,SOM,ENG,ST7464,374,164\n";
  const std::string bath =
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164);
  // A table given as - comes from standard input.
  RunResult r = run_program(dir.path, HEADER + row, VELMORAN_TOOL_BIN,
                            {"build", "-", "out.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1 record written to out.dat\n");
  EXPECT_EQ(read_file(dir.file("out.dat")), bath);

  // What is not a regular file is refused at once: a device without end, a
  // folder, a named pipe that would block.
  mkdir(dir.file("folder").c_str(), 0700);
  mkfifo(dir.file("pipe").c_str(), 0600);
  for (const char* name : {"/dev/zero", "folder", "pipe"}) {
    r = build(name, "new.dat");
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(r.err, std::string(name) + ": cannot read: not a regular file\n");
  }

  // A line longer than the bound ends the read, from a file or a stream.
  struct LongCase {
    std::string table;
    // When empty, the table is read from long.csv; otherwise the tool is given "-" and this path
    // as its standard input.
    std::string stdin_path;
    std::string label;
    // The line that the message must name, or 0 for the case where the line is just within the
    // bound and has to be read.
    long line;
  } cases[] = {
      {HEADER + row + std::string(CSV_LINE_LIMIT + 1, 'A') + "\n" + row, "",
       "long.csv", 3},
      {HEADER + std::string(CSV_LINE_LIMIT, 'A') + "\n" + row, "", "long.csv",
       0},
      {"", "/dev/zero", "standard input", 1},
  };
  for (const LongCase& c : cases) {
    RunSetup setup;
    setup.program = VELMORAN_TOOL_BIN;
    setup.stdin_path = c.stdin_path;
    setup.args = {"build", c.stdin_path.empty() ? "long.csv" : "-", "new.dat"};
    write_file(dir.file("long.csv"), c.table);
    // The bound counts the bytes before the line end: 65536 A's pass, 65537 do not. /dev/zero
    // never sends a line end, so that run finishes because the reader gives up at the bound and
    // does not wait for the line to be complete.
    r = run_program(dir.path, "", setup);
    EXPECT_EQ(r.status, 1) << c.line;
    if (c.line == 0) {
      // A line of exactly the bound is read, and its row judged.
      EXPECT_NE(r.err.find("long.csv:2: "), std::string::npos) << r.err;
    } else {
      // One problem in all: the header and the good rows around the long line add no message.
      EXPECT_EQ(r.err, c.label + ":" + std::to_string(c.line) +
                           ": the line is longer than 65536 bytes\n"
                           "new.dat: not written (1 problem)\n");
    }
  }
  EXPECT_FALSE(file_exists(dir.file("new.dat")));
}

TEST_F(BuildCommand, LinesEndingInCarriageReturnAloneAreNamed) {
  write_file(dir.file("mac.csv"),
             "name,county,county2,map_ref,grid_x,grid_y\r"
             "BATH,SOM,ENG,ST7464,374,164\r");
  // A reader that looks for LF sees the whole file as one line. The cause must be named in place
  // of complaints about that line's columns, and this is the single message.
  RunResult r = build("mac.csv", "out.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "mac.csv:1: the lines end in CR alone; a table's lines end in LF "
            "or CR LF\n"
            "out.dat: not written (1 problem)\n");
  // CR LF ends are still read.
  write_file(dir.file("dos.csv"),
             "name,county,county2,map_ref,grid_x,grid_y\r\n"
             "BATH,SOM,ENG,ST7464,374,164\r\n");
  r = build("dos.csv", "out.dat");
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(BuildCommand, CountsInTheSingular) {
  write_file(dir.file("one.csv"), HEADER + "BATH,SOM,ENG,ST7464,374,164\n");
  write_file(dir.file("bad.csv"), HEADER + ",SOM,ENG,ST7464,374,164\n");
  write_file(dir.file("empty.csv"), HEADER);
  // The other tests see the plural forms, "2 records" and "2 problems"; here the count of one must
  // drop the s for both words.
  RunResult r = build("one.csv", "out.dat");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1 record written to out.dat\n");
  r = build("bad.csv", "new.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "bad.csv:2: empty name\nnew.dat: not written (1 problem)\n");
  r = build("empty.csv", "new.dat");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "empty.csv:1: no rows after the header line\n"
            "new.dat: not written (1 problem)\n");
  EXPECT_FALSE(file_exists(dir.file("new.dat")));
}

// A build that has run a second shows on a terminal how far it has read, on
// one line rewritten in place, and clears that line before its last words;
// with standard error elsewhere it writes no such line. The table is typed
// on the terminal and ended a second and a bit after the build began.
TEST_F(BuildCommand, OnATerminalALongBuildShowsHowFarItHasRead) {
  const std::string table = HEADER + "BATH,SOM,ENG,ST7464,374,164\n";
  const std::string shown = "1 row read (100% of standard input)";
  struct Case {
    std::vector<std::string> args;
    // Whether standard error is the terminal. Standard output is the terminal in both cases.
    bool terminal;
  };
  const std::string tool = VELMORAN_TOOL_BIN;
  // The second case needs a shell to send standard error to a file. With exec the tool takes the
  // place of the shell, so the session waits for the tool itself and gets its exit status.
  const Case cases[] = {
      {{tool, "build", "-", "out.dat"}, true},
      {{"/bin/sh", "-c", "exec '" + tool + "' build - out.dat 2>err.txt"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    PtySession s;
    ASSERT_TRUE(start_pty_session(
        &s, dir.path, 25, 80, c.args[0],
        std::vector<std::string>(c.args.begin() + 1, c.args.end())));
    send_keys(&s, table);
    // The terminal echoes what is typed, so seeing the end of the row in the output means that the
    // table has reached the terminal before the wait begins.
    ASSERT_TRUE(wait_for_output(&s, "374,164"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    send_keys(&s, "\x04");  // the end of the input, at the start of a line
    ASSERT_TRUE(wait_for_exit(&s));
    EXPECT_EQ(s.status, 0) << s.output;
    const std::string written = "1 record written to out.dat";
    if (c.terminal) {
      // The line is cleared by returning to its start, writing as many spaces as it had
      // characters, and returning again. The last words then begin at the first column with
      // nothing left over behind them.
      EXPECT_NE(s.output.find("\r" + shown + "\r" +
                              std::string(shown.size(), ' ') + "\r" + written),
                std::string::npos)
          << s.output;
    } else {
      EXPECT_EQ(s.output.find(shown), std::string::npos) << s.output;
      // The file is empty, so the progress line was not merely sent there instead, and the build
      // had nothing else to say.
      EXPECT_EQ(read_file(dir.file("err.txt")), "");
    }
    EXPECT_NE(s.output.find(written), std::string::npos) << s.output;
    close_pty_session(&s);
  }
}

TEST_F(BuildCommand, WarningsGoToStandardErrorAndTheFileIsWritten) {
  write_file(dir.file("p.csv"), HEADER +
                                    "BATH,SOM,ENG,ST7464,374,164\n"
                                    "BATH,SOM,ENG,ST7464,374,164\n");
  RunResult r = build("p.csv", "out.dat");
  // A warning changes neither the exit status nor the output: both equal rows are kept and
  // counted, and the message stays off standard output.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "p.csv:3: warning: the same record as line 2\n");
  EXPECT_EQ(r.out, "2 records written to out.dat\n");
}

TEST_F(BuildCommand, RefusesAnOutputThatIsNoRegularFileOrTheTableItself) {
  write_file(dir.file("p.csv"), HEADER + "BATH,SOM,ENG,ST7464,374,164\n");
  const std::string table = read_file(dir.file("p.csv"));
  ASSERT_EQ(symlink("/dev/null", dir.file("null.dat").c_str()), 0);
  ASSERT_EQ(symlink("p.csv", dir.file("p-link.csv").c_str()), 0);
  ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
  struct Case {
    std::string out;
    std::string err;
  };
  // The links show that the tests of the output look at what the name leads to: null.dat is
  // refused as the device behind it, and p-link.csv as the very table being read although the
  // names differ.
  const Case cases[] = {
      {"/dev/full", "/dev/full: not written: it is not a regular file\n"},
      {"null.dat", "null.dat: not written: it is not a regular file\n"},
      {"sub", "sub: not written: it is not a regular file\n"},
      {"p.csv", "p.csv: not written: it is the table being read\n"},
      {"p-link.csv", "p-link.csv: not written: it is the table being read\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    RunResult r = build("p.csv", c.out);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
  // A new file moved over the name would leave a regular file where the device was. So the test
  // looks at the kind of /dev/full as well as at the message.
  struct stat full;
  ASSERT_EQ(stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode));
  EXPECT_EQ(read_file(dir.file("p.csv")), table);
  // readlink does not end its text with a zero byte. The buffer starts as zeros and one byte less
  // than its size is offered, so it remains a proper string for the comparison.
  char to[64] = {};
  ASSERT_GT(readlink(dir.file("null.dat").c_str(), to, sizeof to - 1), 0);
  EXPECT_STREQ(to, "/dev/null");
  EXPECT_EQ(files(), (std::vector<std::string>{"null.dat", "p-link.csv",
                                               "p.csv", "sub"}));
}

TEST_F(BuildCommand, ALinkedOutputUpdatesItsTargetWithItsMode) {
  write_file(dir.file("p.csv"), HEADER + "BATH,SOM,ENG,ST7464,374,164\n");
  write_file(dir.file("real.dat"), "an older gazetteer");
  ASSERT_EQ(chmod(dir.file("real.dat").c_str(), 0600), 0);
  ASSERT_EQ(symlink("real.dat", dir.file("parish.dat").c_str()), 0);
  RunResult r = build("p.csv", "parish.dat");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(dir.file("real.dat")),
            record_line("BATH", "SOM", "ENG", "ST7464", 374, 164));
  struct stat st;
  // lstat looks at the link itself and stat at the file behind it. parish.dat must still be a
  // link, and real.dat must have the new content with its old mode 0600, which no default for new
  // files would be likely to give.
  ASSERT_EQ(lstat(dir.file("parish.dat").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(dir.file("real.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(files(),
            (std::vector<std::string>{"p.csv", "parish.dat", "real.dat"}));
}

TEST_F(BuildCommand, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
  // Making a link that belongs to another user takes root, so for anyone else the test is skipped.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another's link";
  write_file(dir.file("small.csv"), HEADER + "BATH,SOM,ENG,ST7464,374,164\n");
  const LinkOwners owners = link_owners();
  for (unsigned owner : {owners.other, owners.self}) {
    SCOPED_TRACE(owner);
    // Written anew in each round, so the round with the user's own link does not depend on what
    // the first one left. The link's target is relative to the shared folder, hence the "..".
    write_file(dir.file("important.txt"), "important\n");
    plant_link(dir.file("shared"), "parish.dat", "../important.txt", owner);
    RunResult r = build("small.csv", "shared/parish.dat");
    if (owner == owners.self) {
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(read_file(dir.file("important.txt")),
                record_line("BATH", "SOM", "ENG", "ST7464", 374, 164));
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err,
                "shared/parish.dat: not written: the symbolic link "
                "shared/parish.dat is another user's, in a sticky folder "
                "that anyone may write\n");
      EXPECT_EQ(read_file(dir.file("important.txt")), "important\n");
    }
    // The link is still there in both rounds, and no temporary file is left beside it.
    EXPECT_EQ(files_in(dir.file("shared")),
              std::vector<std::string>{"parish.dat"});
  }
}

TEST_F(BuildCommand, AReadOnlyOutputIsRefusedToAllButRoot) {
  // As the report writer does: a user who may not write the file is refused
  // even where the folder would let the file be replaced.
  write_file(dir.file("p.csv"), HEADER + "BATH,SOM,ENG,ST7464,374,164\n");
  const std::string pub = dir.file("pub");
  ASSERT_EQ(mkdir(pub.c_str(), 0777), 0);
  // The mode given to mkdir is cut down by the umask: with 022 the folder would come out as 0755.
  // chmod sets the bits whole, so the folder really lets any user replace files in it.
  ASSERT_EQ(chmod(pub.c_str(), 0777), 0);
  write_file(pub + "/out.dat", "kept");
  struct passwd* nobody = getpwnam("nobody");
  if (geteuid() == 0) {
    ASSERT_NE(nobody, nullptr);
    // Under root the file is handed to nobody, so the refusal below comes from the missing write
    // bit and not from the file belonging to someone else.
    ASSERT_EQ(chown((pub + "/out.dat").c_str(), nobody->pw_uid, nobody->pw_gid),
              0);
  }
  ASSERT_EQ(chmod((pub + "/out.dat").c_str(), 0444), 0);
  chmod(dir.file("p.csv").c_str(), 0644);
  // The last argument makes the difference under root: root passes the permission bits, as the
  // second run shows, while this run has to be held to them. The chmod above keeps the table
  // readable to any user, so that the output alone can be refused.
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                            {"build", "p.csv", "pub/out.dat"}, true);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "pub/out.dat: cannot write: Permission denied\n");
  EXPECT_EQ(read_file(pub + "/out.dat"), "kept");
  if (geteuid() != 0) return;
  // Root may, as with other tools; the file keeps its bits.
  r = build("p.csv", "pub/out.dat");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(pub + "/out.dat"),
            record_line("BATH", "SOM", "ENG", "ST7464", 374, 164));
  struct stat st;
  ASSERT_EQ(stat((pub + "/out.dat").c_str(), &st), 0);
  // The content is new and the mode is still 0444, so the write bit was not added to get the file
  // written.
  EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST_F(BuildCommand, HelpAndWrongCommandLines) {
  RunResult help = run_program(dir.path, "", VELMORAN_TOOL_BIN, {"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with a start of 0 can match at the very beginning and nowhere else, so a result of 0
  // means that the text starts with these two lines; what follows them is left open.
  EXPECT_EQ(
      help.out.rfind("Usage: velmoran-gazetteer build PLACES.csv OUT.dat\n"
                     "       velmoran-gazetteer check FILE.dat\n",
                     0),
      0u);
  const std::vector<std::vector<std::string>> wrong = {
      {}, {"build", "p.csv"}, {"check"}, {"make", "a", "b"}};
  for (const std::vector<std::string>& args : wrong) {
    RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, args);
    // Status 2 tells a wrong command line from a build that failed, which ends with 1. The usage
    // goes to standard error here, and to standard output when it was asked for with --help.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Usage: velmoran-gazetteer"), std::string::npos);
  }
}

}  // namespace
