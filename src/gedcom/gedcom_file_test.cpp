/*
 * Checks read_gedcom and read_gedcom_places from the outside: small trees are built as byte
 * strings, read whole, and compared with the status, message, header fields and places they must
 * give. Most tests are tables of rows run in a loop, with a trace naming the row, so a new case is
 * usually one more row. The expected line numbers are counted by hand from the tree texts, both
 * those written here and those the helpers of gedcom_test_trees.h return, so adding a line to a
 * tree shifts them. The tests share no state of their own, but a charset module loaded by one read
 * stays in the process, which is why the last test does each of its reads in a child process.
 */
#include "gedcom/gedcom_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "gedcom/gedcom_test_trees.h"

using namespace std::string_literals;

namespace {

// One refused input. The message is compared whole, so rewording an error in the reader means
// changing its row here.
struct Fault {
  const char* what;
  // A std::string and not a char pointer, because one row holds a NUL byte that would end a C
  // string early.
  std::string bytes;
  GedcomStatus status;
  std::string message;
};

std::string nested(int deepest) {
  std::string text = "0 HEAD\n";
  for (int level = 1; level <= deepest; ++level) {
    text += std::to_string(level) + " _DEEP\n";
  }
  return text + "0 TRLR\n";
}

// Each fault of a file is refused with its status and a message that names
// its line.
TEST(GedcomRead, FaultsAreRefusedWithTheirLine) {
  const std::string head = "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n";
  const Fault faults[] = {
      {"a level two deeper than its parent", "0 HEAD\n1 GEDC\n3 VERS 5.5.1\n",
       GedcomStatus::bad_level, "line 3: level 3 under a line of level 1"},
      {"a first level above 0", "1 HEAD\n", GedcomStatus::not_gedcom,
       "not a GEDCOM file: it does not begin with a HEAD record (\"0 HEAD\")"},
      {"CONC at level 0", "0 HEAD\n0 CONC more\n", GedcomStatus::bad_level,
       "line 2: CONC at level 0 continues nothing"},
      {"CONT at level 0", head + "0 CONT more\n", GedcomStatus::bad_level,
       "line 4: CONT at level 0 continues nothing"},
      {"a line of a million characters",
       head + "1 NOTE " + std::string(1000000, 'x') + "\n0 TRLR\n",
       GedcomStatus::line_too_long, "line 4: longer than 1000000 bytes"},
      {"a NUL byte", head + "1 NAME John /Sm\0th/\n"s, GedcomStatus::bad_bytes,
       "line 4: a NUL byte"},
      {"invalid UTF-8 in a UTF-8 file", head + "1 BIRT\n2 PLAC Bath\xC3(\n",
       GedcomStatus::bad_bytes, "line 5: bytes that are not UTF-8"},
      {"an overlong UTF-8 form", head + "1 NAME \xC0\xAF\n",
       GedcomStatus::bad_bytes, "line 4: bytes that are not UTF-8"},
      {"a byte outside ASCII in an ASCII file",
       "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME Ren\xE9\n",
       GedcomStatus::bad_bytes,
       "line 4: a byte outside ASCII in a file whose character set is ASCII"},
      {"a byte that ANSEL lacks",
       "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 NAME A\xAF\n",
       GedcomStatus::bad_bytes, "line 4: a byte that ANSEL does not define"},
      {"an unknown CHAR", "0 HEAD\n1 SOUR X\n1 CHAR IBMPC\n0 TRLR\n",
       GedcomStatus::unknown_charset,
       "line 3: the character set \"IBMPC\" is not one that this reader knows "
       "(UTF-8, ASCII, ANSI, ANSEL, UNICODE)"},
      {"no HEAD first", "0 @I1@ INDI\n1 NAME A\n0 TRLR\n",
       GedcomStatus::not_gedcom,
       "not a GEDCOM file: it does not begin with a HEAD record (\"0 HEAD\")"},
      {"a text that is not GEDCOM", "Dear cousin,\nhere is the tree.\n",
       GedcomStatus::not_gedcom,
       "not a GEDCOM file: it does not begin with a HEAD record (\"0 HEAD\")"},
      {"an empty file", "", GedcomStatus::empty, "the file is empty"},
      {"only line ends and spaces", "\r\n \n\t\r", GedcomStatus::empty,
       "the file is empty"},
      {"a line with no tag", "0 HEAD\n1 \n", GedcomStatus::bad_line,
       "line 2: not a GEDCOM line (level, tag, value)"},
      {"a line with no level", "0 HEAD\nCHAR UTF-8\n", GedcomStatus::bad_line,
       "line 2: not a GEDCOM line (level, tag, value)"},
      {"an xref never closed", "0 HEAD\n0 @I1 INDI\n", GedcomStatus::bad_line,
       "line 2: not a GEDCOM line (level, tag, value)"},
      {"100 nested levels", nested(100), GedcomStatus::too_deep,
       "line 101: level 100 is deeper than 99"},
      {"a level too big for any number", "0 HEAD\n99999999999999999999 X\n",
       GedcomStatus::too_deep,
       "line 2: level 99999999999999999999 is deeper than 99"},
      {"a UTF-16 file with a lone surrogate",
       utf16le(u"\uFEFF0 HEAD\r\n1 CHAR UNICODE\r\n1 NOTE \xD800x\r\n"),
       GedcomStatus::bad_bytes, "line 3: bytes that are not UTF-16"},
  };
  // The checks are EXPECT, so one wrong row does not hide the results of the rows after it.
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    GedcomRead read = read_gedcom(fault.bytes);
    EXPECT_EQ(read.status, fault.status);
    EXPECT_EQ(read.message, fault.message);
  }
}

// The accepted side of the depth bound, where nested(100) above is the refused side. The count of
// 101 is HEAD, levels 1 to 99 and TRLR.
TEST(GedcomRead, NinetyNineNestedLevelsAreRead) {
  GedcomRead read = read_gedcom(nested(99));
  EXPECT_EQ(read.status, GedcomStatus::ok) << read.message;
  EXPECT_EQ(read.file.lines, 101);
}

// The same tree in every character set reads as the same places, in UTF-8
// and composed, with the header as the file gives it.
TEST(GedcomRead, EveryCharsetGivesTheSamePlaces) {
  // One encoding of the shared tree, with the header facts that differ between encodings; the
  // version and the places are the same for each row and are checked in the loop.
  struct Reading {
    const char* what;
    std::string bytes;
    GedcomEncoding encoding;
    const char* charset;
    bool byte_order_mark;
  };
  // Encoding and charset are checked apart, since they can differ: with no CHAR the charset is
  // empty while the encoding is still utf8, and the UTF-16 rows report "UNICODE" as the header has
  // it. The last row has no byte-order mark, so the reader must recognise UTF-16 from the bytes
  // themselves before it can read any CHAR line.
  const Reading readings[] = {
      {"UTF-8", accented_tree_utf8("UTF-8"), GedcomEncoding::utf8, "UTF-8",
       false},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF" + accented_tree_utf8("UTF-8"), GedcomEncoding::utf8,
       "UTF-8", true},
      {"UTF-8 with no CHAR", accented_tree_utf8(""), GedcomEncoding::utf8, "",
       false},
      {"ANSI", accented_tree_ansi(), GedcomEncoding::ansi, "ANSI", false},
      {"ANSEL", accented_tree_ansel(), GedcomEncoding::ansel, "ANSEL", false},
      {"UTF-16, little-endian", utf16le(u"\uFEFF" + accented_tree_utf16()),
       GedcomEncoding::utf16le, "UNICODE", true},
      {"UTF-16, big-endian", utf16be(u"\uFEFF" + accented_tree_utf16()),
       GedcomEncoding::utf16be, "UNICODE", true},
      {"UTF-16 with no byte-order mark", utf16le(accented_tree_utf16()),
       GedcomEncoding::utf16le, "UNICODE", false},
  };
  for (const Reading& reading : readings) {
    SCOPED_TRACE(reading.what);
    GedcomRead read = read_gedcom(reading.bytes);
    ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
    const GedcomFile& file = read.file;
    EXPECT_EQ(file.encoding, reading.encoding);
    EXPECT_EQ(file.charset, reading.charset);
    EXPECT_EQ(file.byte_order_mark, reading.byte_order_mark);
    EXPECT_EQ(file.version, "5.5.1");
    // Fatal, because the lines below index places[0] and places[1], which would be out of range if
    // fewer were read.
    ASSERT_EQ(file.places.size(), 2u);
    EXPECT_EQ(file.places[0].text, "Ynys M\u00F4n, Wales");
    EXPECT_EQ(file.places[1].text,
              "Pe\u00F1afiel, T\u00F8nder, Z\u00FCrich, \u00C9vreux");
    EXPECT_EQ(file.places[1].date, "1 JUN 1850");
  }
}

// The literal is cut after \xE2 and \xF0 because a hex escape takes every hex digit that follows,
// and the next letters, E and c, are hex digits too.
TEST(GedcomRead, AnselMarksGoOnTheLetterAfterThem) {
  // ANSEL puts each mark before its letter; two marks on one letter, and
  // a mark on the first letter of a CONC part, are kept with their letter.
  std::string tree =
      "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 BIRT\n"
      "2 PLAC \xE2"
      "E\xE8u\xF0"
      "c, \xE3\xF2o, Fr\xE2\n3 CONC e\n0 TRLR\n";
  // The value ends its PLAC line with the mark \xE2 and its letter e comes only with the CONC
  // line, so the mark must survive the join: converting each line alone would leave it with no
  // letter. In "\xE3\xF2o" both marks wait for the same o.
  GedcomRead read = read_gedcom(tree);
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  // É, ü, ç composed; o with circumflex and dot below is U+1ED9.
  EXPECT_EQ(read.file.places[0].text, "\u00C9\u00FC\u00E7, \u1ED9, Fr\u00E9");
}

// The line ends of every kind give the same lines, numbered the same way.
TEST(GedcomRead, EveryLineEndGivesTheSameLines) {
  // A line end to write the tree with, and the kind the reader must report for it.
  struct Ending {
    const char* end;
    GedcomLineEnd line_end;
  };
  const Ending endings[] = {
      {"\n", GedcomLineEnd::lf},
      {"\r\n", GedcomLineEnd::crlf},
      {"\r", GedcomLineEnd::cr},
  };
  // CRLF has to count as one line end: were its two bytes counted apart, the tree would have 66
  // lines and not 33, and every place's line number would move.
  for (const Ending& ending : endings) {
    // PrintToString shows the control characters as escapes, so the trace reads "\r\n" and does
    // not break the output.
    SCOPED_TRACE(testing::PrintToString(std::string(ending.end)));
    GedcomRead read = read_gedcom(with_line_end(family_tree(), ending.end));
    ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
    EXPECT_EQ(read.file.line_end, ending.line_end);
    ASSERT_EQ(read.file.places.size(), 4u);
    EXPECT_EQ(read.file.places[0].line, 12);
    EXPECT_EQ(read.file.places[3].line, 30);
    EXPECT_EQ(read.file.lines, 33);
  }
}

// Every PLAC under an event, with the event, its date wherever it stands,
// whose event it is, and a MAP already there.
TEST(GedcomRead, EachEventsPlaceIsRead) {
  GedcomRead read = read_gedcom(family_tree());
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  const GedcomFile& file = read.file;
  EXPECT_EQ(file.version, "5.5.1");
  EXPECT_EQ(file.charset, "UTF-8");
  EXPECT_EQ(file.place_form,
            (std::vector<std::string>{"Parish", "County", "Country"}));
  // What one place must hold. The level is left out, as it is 2 for every row and is checked as a
  // constant.
  struct Expected {
    const char* text;
    const char* event;
    const char* date;
    const char* owner;
    bool family;
    long line;
    long last_line;
    bool has_map;
    double latitude;
    double longitude;
  };
  const Expected expected[] = {
      {"Freshford, Somerset, England", "BIRT", "12 MAR 1821", "@I1@", false, 12,
       13, false, 0, 0},
      {"St. Ives, Cornwall", "BURI", "ABT 1890", "@I1@", false, 16, 19, true,
       50.2083, -5.4908},
      {"Bradford-on-Avon,\nWiltshire", "CHR", "", "@I2@", false, 23, 25, false,
       0, 0},
      {"Bath, Somerset", "MARR", "1845", "@F1@", true, 30, 30, false, 0, 0},
  };
  // Must stop the test on a mismatch, since the loop runs over the places read and uses the same
  // index into the expected rows.
  ASSERT_EQ(file.places.size(), std::size(expected));
  for (size_t i = 0; i < file.places.size(); ++i) {
    SCOPED_TRACE(i);
    const GedcomPlace& place = file.places[i];
    EXPECT_EQ(place.text, expected[i].text);
    EXPECT_EQ(place.event, expected[i].event);
    EXPECT_EQ(place.date, expected[i].date);
    EXPECT_EQ(place.owner, expected[i].owner);
    EXPECT_EQ(place.family, expected[i].family);
    EXPECT_EQ(place.line, expected[i].line);
    EXPECT_EQ(place.level, 2);
    EXPECT_EQ(place.last_line, expected[i].last_line);
    EXPECT_EQ(place.has_map, expected[i].has_map);
    EXPECT_DOUBLE_EQ(place.latitude, expected[i].latitude);
    EXPECT_DOUBLE_EQ(place.longitude, expected[i].longitude);
  }
}

// Traced: Wells takes the 1800 that follows it. Under DEAT, Frome takes the 1850 before it and
// Bath the 1851 after it, so the later DATE neither overwrites Frome's nor leaves Bath with the
// earlier one. The BURI has no DATE and gets an empty string, which shows that a date does not
// carry over to the next event.
TEST(GedcomRead, AnEventsDateIsThatOfItsOwnPlace) {
  // The DATE after the PLAC is the event's; a second PLAC (which a file
  // should not have) gets no DATE that came before the first's was given.
  GedcomRead read = read_gedcom(
      "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Wells\n2 DATE 1800\n1 DEAT\n"
      "2 DATE 1850\n2 PLAC Frome\n2 PLAC Bath\n2 DATE 1851\n1 BURI\n"
      "2 PLAC Bath\n0 TRLR\n");
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  std::vector<std::string> dates;
  for (const GedcomPlace& place : read.file.places) dates.push_back(place.date);
  EXPECT_EQ(dates, (std::vector<std::string>{"1800", "1850", "1851", ""}));
}

TEST(GedcomRead, ThePlacesComeOneByOneInFileOrder) {
  std::vector<size_t> indexes;
  std::vector<std::string> texts;
  GedcomRead read =
      read_gedcom_places(family_tree(), [&](size_t index, GedcomPlace&& place) {
        // The vectors are captured by reference and filled during the call, so they can be looked
        // at once read_gedcom_places returns. The named parameter is an lvalue here, so its text
        // is copied, not moved.
        indexes.push_back(index);
        texts.push_back(place.text);
      });
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  // The sink was the one receiver: a place kept in the result as well would cost the memory this
  // function exists to save.
  EXPECT_TRUE(read.file.places.empty());
  EXPECT_EQ(indexes, (std::vector<size_t>{0, 1, 2, 3}));
  EXPECT_EQ(texts.back(), "Bath, Somerset");
}

// CONC adds nothing between the parts and CONT adds one "\n", even when its own value is empty.
TEST(GedcomRead, ConcAndContJoinAValue) {
  struct Join {
    const char* lines;
    const char* text;
  };
  // One space after the tag is the separator and any further one belongs to the value: "3 CONC
  // Somerset" has two, so the second gives the gap in "Freshford, Somerset". In the last row the
  // CONC is at the level of the PLAC and not under it, so neither it nor the CONC below it may
  // reach the place's text.
  const Join joins[] = {
      {"2 PLAC Fresh\n3 CONC ford, Som\n3 CONC erset\n", "Freshford, Somerset"},
      {"2 PLAC Freshford,\n3 CONT Somerset\n", "Freshford,\nSomerset"},
      {"2 PLAC Freshford,\n3 CONC  Somerset\n", "Freshford, Somerset"},
      {"2 PLAC\n3 CONC Bath\n", "Bath"},
      {"2 PLAC Bath\n3 CONT\n3 CONC x\n", "Bath\nx"},
      // A CONC under the FORM of a place continues the FORM, not the place.
      {"2 PLAC Bath\n3 FORM Parish\n4 CONC , County\n", "Bath"},
      // A CONC that continues nothing, and one under it.
      {"2 PLAC Bath\n2 CONC x\n3 CONC y\n", "Bath"},
  };
  for (const Join& join : joins) {
    SCOPED_TRACE(join.lines);
    GedcomRead read = read_gedcom(std::string("0 HEAD\n0 @I1@ INDI\n1 BIRT\n") +
                                  join.lines + "0 TRLR\n");
    ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
    ASSERT_EQ(read.file.places.size(), 1u);
    EXPECT_EQ(read.file.places[0].text, join.text);
  }
}

// "@@" is a line's own "@"; before version 7 anywhere in a value, from 7
// on only at the start of a line. Pointers and a date's calendar escape
// keep their single signs.
TEST(GedcomRead, DoubledAtSignsStandForOne) {
  // A version for the header, the lines under the BIRT, and the text and date they must give once
  // the signs are resolved.
  struct Escape {
    const char* version;
    const char* lines;  // the event's lines
    const char* text;
    const char* date;
  };
  // Pairs are taken from the left and an odd sign stays: "a@@@b" is one pair and one single sign,
  // so "a@@b". Before version 7 a pair may also form across a CONC: "Bath@" and "@Avon" give
  // "Bath@Avon". For 7.0 a CONT part has a line start of its own, so "@@Avon@@" loses a sign in
  // front and keeps both at its end. A file with no version follows the older rule.
  const Escape escapes[] = {
      {"5.5.1", "2 PLAC Smith@@s Farm, Bath\n", "Smith@s Farm, Bath", ""},
      {"5.5.1", "2 PLAC @@Home\n", "@Home", ""},
      {"5.5.1", "2 PLAC a@@@@b\n", "a@@b", ""},
      {"5.5.1", "2 PLAC a@@@b\n", "a@@b", ""},
      {"5.5.1", "2 PLAC a@b\n", "a@b", ""},
      {"5.5.1", "2 PLAC Bath@\n3 CONC @Avon\n", "Bath@Avon", ""},
      {"5.5.1", "2 PLAC Bath\n3 CONT @@Avon\n", "Bath\n@Avon", ""},
      {"5.5.1", "2 DATE @#DJULIAN@ 1700\n2 PLAC Bath\n", "Bath",
       "@#DJULIAN@ 1700"},
      {"5.5.1", "2 DATE ABT 1700 @@ noon\n2 PLAC Bath\n", "Bath",
       "ABT 1700 @ noon"},
      {"5.5", "2 PLAC x@@y\n", "x@y", ""},
      {"", "2 PLAC x@@y\n", "x@y", ""},
      {"7.0", "2 PLAC @@Home\n", "@Home", ""},
      {"7.0", "2 PLAC Smith@@s Farm\n", "Smith@@s Farm", ""},
      {"7.0", "2 PLAC Bath\n3 CONT @@Avon@@\n", "Bath\n@Avon@@", ""},
      {"7.0", "2 DATE @@1700\n2 PLAC Bath\n", "Bath", "@1700"},
  };
  for (const Escape& escape : escapes) {
    SCOPED_TRACE(std::string(escape.version) + ": " + escape.lines);
    std::string head = "0 HEAD\n";
    // An empty version leaves out GEDC and VERS altogether, which tests a header that says
    // nothing, not one with an empty value.
    if (*escape.version != '\0') {
      head += "1 GEDC\n2 VERS " + std::string(escape.version) + "\n";
    }
    GedcomRead read =
        read_gedcom(head + "0 @I1@ INDI\n1 BIRT\n" + escape.lines + "0 TRLR\n");
    ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
    ASSERT_EQ(read.file.places.size(), 1u);
    EXPECT_EQ(read.file.places[0].text, escape.text);
    EXPECT_EQ(read.file.places[0].date, escape.date);
    // The signs around an xref are part of it and must come through whatever the version's rule
    // for values.
    EXPECT_EQ(read.file.places[0].owner, "@I1@");
  }
}

// The 7 taken off are the bytes of "2 PLAC ", so the line is exactly GEDCOM_MAX_LINE bytes long:
// the bound itself is still accepted.
TEST(GedcomRead, AnyLineLengthWithinTheBoundIsRead) {
  // The 255 characters of a line are a rule for writers, not for readers.
  std::string name(GEDCOM_MAX_LINE - 7, 'x');
  GedcomRead read =
      read_gedcom("0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC " + name + "\n0 TRLR\n");
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  EXPECT_EQ(read.file.places[0].text, name);
}

// GEDCOM 7.0 writes the same structures without CHAR; its MAP is the same.
TEST(GedcomRead, SevenPointZeroIsRead) {
  std::string tree =
      "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 PLAC\n2 FORM City, County, Country\n"
      "0 @I1@ INDI\n1 NAME Ann /Lee/\n1 DEAT Y\n2 DATE 2 FEB 1901\n"
      "2 PLAC Freshford, Somerset, England\n3 MAP\n4 LATI N51.3452\n"
      "4 LONG W2.3156\n0 @F1@ FAM\n1 MARR\n2 PLAC Bath\n0 TRLR\n";
  // The PLAC under HEAD gives the place form and is not a place, so two places are expected from
  // three PLAC lines. The "Y" after DEAT is the event's value and leaves its tag, date and place
  // as they would be without it.
  GedcomRead read = read_gedcom(tree);
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  EXPECT_EQ(read.file.version, "7.0");
  EXPECT_EQ(read.file.charset, "");
  EXPECT_EQ(read.file.place_form,
            (std::vector<std::string>{"City", "County", "Country"}));
  ASSERT_EQ(read.file.places.size(), 2u);
  const GedcomPlace& death = read.file.places[0];
  EXPECT_EQ(death.event, "DEAT");
  EXPECT_EQ(death.date, "2 FEB 1901");
  EXPECT_EQ(death.map_line, 11);
  EXPECT_TRUE(death.has_map);
  EXPECT_DOUBLE_EQ(death.latitude, 51.3452);
  EXPECT_DOUBLE_EQ(death.longitude, -2.3156);
  EXPECT_TRUE(read.file.places[1].family);
}

// A MAP that cannot be read is no fault of the file: the status stays ok, has_map is false and
// map_line still tells that a MAP is there.
TEST(GedcomRead, MapValuesAreReadOrLeftUnread) {
  struct Value {
    const char* lati;
    const char* lon;
    bool has_map;
    double latitude;
    double longitude;
  };
  // The letters may be in either case, and a plain signed number will do. Refused are a latitude
  // past 90, a longitude past 180, a letter of the other axis (E for a latitude), text after the
  // number, and an empty value. One bad half voids both: "N51" with "W181" leaves the latitude at
  // 0, not 51.
  const Value values[] = {
      {"N51.3452", "W2.3156", true, 51.3452, -2.3156},
      {"S33.8679", "E151.2073", true, -33.8679, 151.2073},
      {"n1.5", "w0.25", true, 1.5, -0.25},
      {"51.5", "-2.5", true, 51.5, -2.5},
      {"N91", "W2", false, 0, 0},
      {"N51", "W181", false, 0, 0},
      {"E51", "W2", false, 0, 0},
      {"N51.3x", "W2", false, 0, 0},
      {"", "W2", false, 0, 0},
  };
  for (const Value& value : values) {
    SCOPED_TRACE(std::string(value.lati) + " " + value.lon);
    GedcomRead read = read_gedcom(
        std::string(
            "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Bath\n3 MAP\n4 LATI ") +
        value.lati + "\n4 LONG " + value.lon + "\n0 TRLR\n");
    ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
    const GedcomPlace& place = read.file.places[0];
    // The MAP is the fifth line of the tree, after HEAD, INDI, BIRT and PLAC.
    EXPECT_EQ(place.map_line, 5);
    EXPECT_EQ(place.has_map, value.has_map);
    EXPECT_DOUBLE_EQ(place.latitude, value.latitude);
    EXPECT_DOUBLE_EQ(place.longitude, value.longitude);
  }
}

// Each PLAC but Frome's fails one condition: the one in HEAD and the one in the SOUR record are
// not in an INDI or FAM record, and "Nowhere" stands at level 2 but under a level 1 CONT, which
// continues the INDI line and is no event.
TEST(GedcomRead, OnlyTheEventsOfPeopleAndFamiliesCount) {
  std::string tree =
      "0 HEAD\n1 PLAC\n2 FORM Town\n0 @S1@ SOUR\n1 DATA\n2 EVEN BIRT\n"
      "3 PLAC Wells\n0 @I1@ INDI\n1 RESI\n2 PLAC Frome\n2 ADDR x\n"
      "3 CONT Frome\n1 CONT z\n2 PLAC Nowhere\n0 @N1@ NOTE x\n1 CONC y\n"
      "0 TRLR\n";
  GedcomRead read = read_gedcom(tree);
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  ASSERT_EQ(read.file.places.size(), 1u);
  EXPECT_EQ(read.file.places[0].text, "Frome");
  EXPECT_EQ(read.file.places[0].event, "RESI");
  EXPECT_EQ(read.file.places[0].last_line, 10);
}

// Whether the charset module is mapped into this process.
bool charset_module_loaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // A search within the line, as the path comes after the address range and other fields and its
    // directory depends on the installation.
    if (line.find("velmoran-charsets.so") != std::string::npos) return true;
  }
  return false;
}

// ICU is loaded for the sets that need it and for no other: each reading
// in a fresh process, as the module stays once loaded.
TEST(GedcomReadDeathTest, OnlyTheSetsThatNeedItLoadIcu) {
  // In this style the child runs the test program anew instead of only forking, so it does not
  // inherit a module that an earlier test had mapped; a plain fork would, and the rows expecting
  // no load would then fail.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A file to read and whether reading it must leave the module mapped.
  struct Need {
    const char* what;
    std::string bytes;
    bool loads;
  };
  // Checked both ways: a needless load fails a row just as a missing one does. The ANSEL row has
  // \xB2, a letter in its own right and not a mark, so there is nothing to compose and the module
  // must stay unloaded.
  const Need needs[] = {
      {"UTF-8", accented_tree_utf8("UTF-8"), false},
      {"ASCII", "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 BIRT\n2 PLAC Bath\n",
       false},
      {"ANSEL with no mark",
       "0 HEAD\n1 CHAR ANSEL\n0 @I1@ INDI\n1 BIRT\n"
       "2 PLAC T\xB2nder\n",
       false},
      {"ANSI", accented_tree_ansi(), true},
      {"UTF-16", utf16le(u"\uFEFF" + accented_tree_utf16()), true},
  };
  for (const Need& need : needs) {
    SCOPED_TRACE(need.what);
    // The block runs in the child, where a failed EXPECT would not reach this process, so the
    // result travels as the exit code: 0 when the read is ok and the module's state is as
    // expected, 1 otherwise. The empty pattern accepts whatever the child prints to stderr.
    EXPECT_EXIT(
        {
          GedcomRead read = read_gedcom(need.bytes);
          bool ok = read.status == GedcomStatus::ok &&
                    charset_module_loaded() == need.loads;
          std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

}  // namespace
