/*
 * Runs whole queries against small gazetteer files written to a temporary directory, and checks
 * the status, the answered flag, the rows and the messages that come back. The earlier tests
 * mostly share one sound file from Fixture and build their questions with request, then add
 * choices, a unit or a position by hand. The last test writes its own files instead, each with one
 * record replaced, to find which damage refuses an answer. Status and answered are checked apart,
 * because a search that finds nothing can still count as answered.
 */
#include "answers/answer_query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "answers/answer_fixtures.h"
#include "gazetteer/record.h"
#include "gazetteer_files/gazetteer_check.h"
#include "harness.h"

namespace {

// A small gazetteer in name order: two WICKs, one parish without a grid
// position, and BATH with a neighbour 5 km away.
struct Fixture {
  // Declared before path, since members are initialised in this order and path is made by calling
  // dir.file.
  TempDir dir;
  std::string path = dir.file("parish.dat");
  Fixture() {
    std::string bytes;
    // The order matters to the tests below: the CAI WICK comes before the GLS one, so pick 1 is
    // CAI and pick 2 is GLS. BATHFORD lies 3 km east and 4 km north of BATH, which makes the 5 km.
    for (const Parish& p : {
             fixture_parish("BATH", "SOM", "ST7464", 374, 164),
             fixture_parish("BATHFORD", "SOM", "ST7768", 377, 168),
             fixture_parish("NOWHERE", "XXX", "", 0, 0, false),
             fixture_parish("WICK", "CAI", "ND3650", 336, 950),
             fixture_parish("WICK", "GLS", "ST7072", 370, 172),
         }) {
      char record[RECORD_SIZE];
      encode_record(p, record);
      // Appended by length, so the record goes in whole and no terminating NUL is looked for.
      bytes.append(record, RECORD_SIZE);
    }
    write_file(path, bytes);
  }
};

// Sets these three fields only; choices, unit, sorting and a position keep their defaults until a
// test changes them.
AnswerRequest request(AnswerKind kind, std::vector<std::string> names,
                      std::string radius = "") {
  AnswerRequest r;
  r.kind = kind;
  r.names = std::move(names);
  r.radius = std::move(radius);
  return r;
}

TEST(AnswerQuery, StatusesAndMessages) {
  Fixture f;
  AnswerRequest wick_pick_3 = request(AnswerKind::near, {"wick"}, "5");
  // An empty county with a pick number takes any county. Only two WICKs exist, so 3 is one past
  // the last candidate.
  wick_pick_3.choices.push_back({"", 3});
  AnswerRequest wick_in_cai = request(AnswerKind::find, {"WICK"});
  // Pick 0 means no pick, so the county code alone narrows the name.
  wick_in_cai.choices.push_back({"CAI", 0});
  AnswerRequest wick_in_xxx = request(AnswerKind::find, {"WICK"});
  wick_in_xxx.choices.push_back({"XXX", 0});
  // A find without matches is answered with no rows, while a near whose centre cannot be found is
  // not answered at all. An empty message here means that the message is not compared, not that it
  // must be empty.
  struct Case {
    AnswerRequest request;
    AnswerStatus status;
    bool answered;
    size_t rows;
    std::string message;
  } cases[] = {
      {request(AnswerKind::find, {"wick"}), AnswerStatus::found, true, 2, ""},
      {wick_in_cai, AnswerStatus::found, true, 1, ""},
      {wick_in_xxx, AnswerStatus::nothing_found, true, 0,
       "no parish matches 'WICK' in county XXX"},
      {request(AnswerKind::find, {"nosuch"}), AnswerStatus::nothing_found, true,
       0, "no parish matches 'NOSUCH'"},
      {request(AnswerKind::find, {""}), AnswerStatus::wrong_value, false, 0,
       "an empty NAME names no parish"},
      {request(AnswerKind::near, {"BATH"}, "5"), AnswerStatus::found, true, 2,
       ""},
      {request(AnswerKind::near, {"BATH"}, "0"), AnswerStatus::wrong_value,
       false, 0, "RADIUS '0': not a distance greater than 0"},
      {request(AnswerKind::near, {"NOSUCH"}, "5"), AnswerStatus::nothing_found,
       false, 0, "no parish matches 'NOSUCH'\n"},
      {request(AnswerKind::near, {"NOWHERE"}, "5"),
       AnswerStatus::no_grid_position, false, 0,
       "'NOWHERE' is NOWHERE, XXX, whose grid position is unknown: no "
       "distance can be measured from it"},
      {wick_pick_3, AnswerStatus::bad_pick, false, 0,
       "--pick 3: 'WICK' matches only 2 parishes\n"},
      {request(AnswerKind::distance, {"BATH", "BATHFORD"}), AnswerStatus::found,
       true, 2, ""},
      {request(AnswerKind::distance, {"BATH", "WICK"}), AnswerStatus::ambiguous,
       false, 0, ""},
  };
  for (const Case& c : cases) {
    // Reads names[0], so each case in this table needs at least one name, even an empty one.
    SCOPED_TRACE(c.request.names[0]);
    AnswerResult result = answer_query(f.path, c.request);
    // EXPECT rather than ASSERT, so that one failing case does not hide those after it.
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.answered, c.answered);
    EXPECT_EQ(result.answer.rows.size(), c.rows);
    if (!c.message.empty()) {
      EXPECT_EQ(result.message, c.message);
    }
  }
}

TEST(AnswerQuery, AmbiguousNameGivesItsCandidates) {
  Fixture f;
  AnswerResult result =
      answer_query(f.path, request(AnswerKind::near, {"WICK"}, "5"));
  ASSERT_EQ(result.status, AnswerStatus::ambiguous);
  // ASSERT, because candidates[1] is read next and would be out of range in a shorter list.
  ASSERT_EQ(result.candidates.size(), 2u);
  EXPECT_STREQ(result.candidates[1].county, "GLS");
  // rfind with position 0 can match only at the start, so this is a test for a prefix. The hint is
  // then looked for anywhere, which leaves the text between them free to change.
  EXPECT_EQ(result.message.rfind("'WICK' matches 2 parishes:\n", 0), 0u);
  EXPECT_NE(result.message.find("Choose one with --county CODE or --pick N.\n"),
            std::string::npos);
}

TEST(AnswerQuery, OneChoicePerNameOrOneForBoth) {
  Fixture f;
  AnswerRequest both = request(AnswerKind::distance, {"WICK", "WICK"});
  // The choices go with the names by position: pick 1 narrows the first WICK to CAI and pick 2 the
  // second to GLS.
  both.choices.push_back({"", 1});
  both.choices.push_back({"", 2});
  AnswerResult result = answer_query(f.path, both);
  ASSERT_EQ(result.status, AnswerStatus::found) << result.message;
  EXPECT_STREQ(result.answer.rows[0].parish.county, "CAI");
  EXPECT_STREQ(result.answer.rows[1].parish.county, "GLS");

  // The remaining choice, pick 1, now serves both names, so the CAI WICK is measured against
  // itself and the distance is 0.
  both.choices.pop_back();
  result = answer_query(f.path, both);
  ASSERT_EQ(result.status, AnswerStatus::found) << result.message;
  EXPECT_STREQ(result.answer.rows[1].parish.county, "CAI");
  EXPECT_EQ(result.answer.rows[1].distance_km, 0);
}

TEST(AnswerQuery, NearSortedAndItsCentre) {
  Fixture f;
  AnswerRequest near = request(AnswerKind::near, {"WICK"}, "10");
  near.choices.push_back({"GLS", 0});
  near.unit = Unit::km;
  // Sorting changes the order here. From the GLS WICK at 370,172, BATHFORD is about 8.06 km away
  // (7 east, 4 south) and BATH about 8.94 km (4 east, 8 south), though BATH comes first in the
  // file.
  near.sorted = true;
  AnswerResult result = answer_query(f.path, near);
  ASSERT_EQ(result.status, AnswerStatus::found) << result.message;
  EXPECT_TRUE(result.answer.has_centre);
  EXPECT_STREQ(result.answer.centre.county, "GLS");
  EXPECT_DOUBLE_EQ(result.answer.radius_km, 10);
  ASSERT_EQ(result.answer.rows.size(), 3u);  // WICK, BATHFORD, BATH
  // The centre is a row of its own answer, at distance 0, and so sorts first.
  EXPECT_EQ(result.answer.rows[0].distance_km, 0);
  EXPECT_LE(result.answer.rows[1].distance_km,
            result.answer.rows[2].distance_km);
}

TEST(AnswerQuery, WrongValueBeforeTheFileAndAFileThatIsNot) {
  TempDir dir;
  // The name is checked before the missing file is looked for.
  AnswerResult result =
      answer_query(dir.file("none.dat"), request(AnswerKind::find, {""}));
  EXPECT_EQ(result.status, AnswerStatus::wrong_value);
  // The same missing path with a usable name now gets as far as opening the file.
  result =
      answer_query(dir.file("none.dat"), request(AnswerKind::find, {"BATH"}));
  EXPECT_EQ(result.status, AnswerStatus::file_fault);
  // The end of this message is the system's own text for a missing file, so the comparison rests
  // on that wording.
  EXPECT_EQ(result.message, dir.file("none.dat") +
                                ": cannot open the gazetteer: No such file or "
                                "directory");
  // A directory exists but is no regular file, so it is refused with a different reason from a
  // missing path.
  result = answer_query(dir.path, request(AnswerKind::find, {"BATH"}));
  EXPECT_EQ(result.status, AnswerStatus::file_fault);
  EXPECT_EQ(result.message,
            dir.path + ": cannot open the gazetteer: not a regular file");
}

TEST(AnswerQuery, AnOpenReaderServesOneQueryAfterAnother) {
  Fixture f;
  GazetteerReader reader;
  ASSERT_EQ(open_gazetteer(&reader, f.path.c_str()), OpenStatus::opened);
  // The second pass is the point of the test: it would fail if the first query left the reader in
  // a state that changed the next answer.
  for (int i = 0; i < 2; ++i) {
    AnswerResult result = answer_query_in(
        &reader, f.path, request(AnswerKind::near, {"BATH"}, "5"));
    EXPECT_EQ(result.status, AnswerStatus::found);
    EXPECT_EQ(result.answer.rows.size(), 2u);
  }
}

// What a server asks as the tool does: a position in place of a name, a
// list of names, and a damaged file refused before any search.
TEST(AnswerQuery, APositionAListOfNamesAndADamagedFile) {
  Fixture f;
  AnswerRequest at = request(AnswerKind::near, {}, "3");
  // The reference stands for the centre of its square, 374.50,164.50. BATH's 374,164 is taken as
  // the same square, so its distance is 0 and not the 0.71 km between corner and centre. BATHFORD,
  // 5 km off, is outside the radius of 3.
  at.at = "ST 74 64";
  at.unit = Unit::km;
  AnswerResult near = answer_query(f.path, at);
  ASSERT_EQ(near.status, AnswerStatus::found) << near.message;
  EXPECT_TRUE(near.answer.has_reference);
  EXPECT_FALSE(near.answer.has_centre);
  ASSERT_EQ(near.answer.rows.size(), 1u);  // BATH, at the square's centre
  EXPECT_DOUBLE_EQ(near.answer.rows[0].distance_km, 0.0);
  // Parish record numbers count from 1: BATH is the first record in the file.
  EXPECT_EQ(near.answer.rows[0].parish.record, 1);

  // Rows follow the order of the names asked for, not of the file: two for WICK with query 0, then
  // BATH with query 1.
  AnswerRequest list = request(AnswerKind::find, {"wick", "Bath", "Box"});
  list.name_list = true;
  AnswerResult found = answer_query(f.path, list);
  // One name without a match sets this status for the whole list, yet the rows of the other names
  // are still given.
  EXPECT_EQ(found.status, AnswerStatus::nothing_found);
  EXPECT_TRUE(found.answered);
  EXPECT_EQ(found.answer.queries,
            (std::vector<std::string>{"WICK", "BATH", "BOX"}));
  EXPECT_EQ(found.answer.unmatched, std::vector<std::string>{"BOX"});
  ASSERT_EQ(found.answer.rows.size(), 3u);
  EXPECT_EQ(found.answer.rows[0].query, 0u);
  EXPECT_EQ(found.answer.rows[2].query, 1u);
  EXPECT_EQ(found.answer.rows[2].parish.record, 1);
  EXPECT_EQ(found.message, "no parish matches 'BOX'\n");

  std::string bytes = read_file(f.path);
  // Five records make 335 bytes; 334 is no multiple of 67. BATH's own record is untouched, so the
  // refusal comes from the file's size and not from what the search reads.
  write_file(f.path, bytes.substr(0, bytes.size() - 1));
  AnswerResult torn = answer_query(f.path, request(AnswerKind::find, {"BATH"}));
  EXPECT_EQ(torn.status, AnswerStatus::file_fault);
  EXPECT_FALSE(torn.answered);
  EXPECT_NE(torn.message.find("not a whole number of 67-byte records"),
            std::string::npos)
      << torn.message;
}

// Records that keep their 67 bytes and CR LF but are damaged: each answer
// that reads one refuses the file, with the damage as the check words it;
// an answer that reads none of them is given.
TEST(AnswerQuery, WhatAnAnswerReadsIsChecked) {
  // Seven records in name order; BATH in the middle, where a binary search
  // looks first, with BOX beside it and three more on either side.
  const std::vector<std::string> sound = {
      record_line("ABBEY", "SOM", "ENG", "", 300, 100),
      record_line("ACTON", "SOM", "ENG", "", 310, 100),
      record_line("BARTON", "SOM", "ENG", "", 372, 162),
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164),
      record_line("BOX", "WIL", "ENG", "ST8368", 383, 168),
      record_line("CALNE", "WIL", "ENG", "", 400, 170),
      record_line("YATE", "GLS", "ENG", "", 600, 900),
  };
  // Builds the file with the record at index `at` (from 0) replaced and the other six sound, so a
  // refusal can only come from that record or from its place in the order.
  auto file = [&](size_t at, const std::string& record) {
    std::string bytes;
    for (size_t i = 0; i < sound.size(); ++i) {
      bytes += i == at ? record : sound[i];
    }
    return bytes;
  };
  std::string nul = sound[2];
  // Overwrites one byte, so the length stays 67 and the size check still passes.
  nul[3] = '\0';
  std::string random_bytes;
  // The bytes come from a formula, beginning 5, 78, 151, 224, 41, so each run tests the same
  // record. With CR LF the 65 bytes make a full record.
  for (int i = 0; i < 65; ++i) {
    random_bytes.push_back(static_cast<char>((i * 73 + 5) % 256));
  }
  random_bytes += "\r\n";
  AnswerRequest find_bath = request(AnswerKind::find, {"BATH"});
  AnswerRequest near_bath = request(AnswerKind::near, {"BATH"}, "10");
  AnswerRequest distance = request(AnswerKind::distance, {"BATH", "BOX"});
  AnswerRequest at_bath = request(AnswerKind::near, {}, "10");
  // With a position and no name there is no name to search for; the records are read for their
  // distance alone.
  at_bath.at = "ST 74 64";
  AnswerRequest substring = request(AnswerKind::find, {"A"});
  substring.type = SearchType::substring;
  struct Case {
    const char* what;
    std::string content;
    AnswerRequest request;
    // Counts records from 0, unlike parish.record. For CALNE the search reads record 3, then 5,
    // where AAA sorts before BATH; record 4 is not read between them, so that case gives 5 and 3.
    long refused;  // the record whose damage refuses the answer, or -1
    // Out of order: the nearest record read before it in the file.
    long after = -1;
  };
  // The two cases with -1 differ. In one the damaged record is never read; in the other BATH is
  // read, but a map reference that disagrees with its position, ST7464 against 380,164, does not
  // refuse the answer.
  const Case cases[] = {
      {"out of order, beside the run",
       file(2, record_line("BOXFORD", "SOM", "ENG", "", 372, 162)), find_bath,
       3, 2},
      {"out of order, probed",
       file(5, record_line("AAA", "WIL", "ENG", "", 400, 170)),
       request(AnswerKind::find, {"CALNE"}), 5, 3},
      {"a NUL beside the run", file(2, nul), find_bath, 2},
      {"random bytes within the radius", file(2, random_bytes), at_bath, 2},
      {"letters in a grid position, in the scan",
       file(6, record_line("YATE", "GLS", "ENG", "", "YA1E", " 900")),
       near_bath, 6},
      {"letters in the position of the second name",
       file(4, record_line("BOX", "WIL", "ENG", "", "38x ", "ABC ")), distance,
       4},
      {"lower case in a name the scan reads",
       file(0, record_line("ABBEy", "SOM", "ENG", "", 300, 100)), substring, 0},
      {"a NUL that no search reads", file(6, nul), find_bath, -1},
      {"a map reference of another square",
       file(3, record_line("BATH", "SOM", "ENG", "ST7464", 380, 164)),
       near_bath, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Seven records of 67 bytes make 469. A replacement of another width would have the file
    // refused for its size, and the case would no longer test its own damage.
    ASSERT_EQ(c.content.size(), sound.size() * 67);
    TempDir dir;
    std::string path = dir.file("parish.dat");
    write_file(path, c.content);
    AnswerResult result = answer_query(path, c.request);
    // Leaves the loop early because -1 cannot be used as a record offset below. Any status but a
    // file fault will do, as long as an answer was given.
    if (c.refused < 0) {
      EXPECT_NE(result.status, AnswerStatus::file_fault) << result.message;
      EXPECT_TRUE(result.answered);
      continue;
    }
    EXPECT_EQ(result.status, AnswerStatus::file_fault);
    EXPECT_FALSE(result.answered);
    std::string record =
        c.content.substr(static_cast<size_t>(c.refused) * 67, 67);
    std::vector<std::string> damage;
    // The expected text comes from the check's own functions, so its wording is not repeated here.
    // When the record itself shows no damage the fault must be its order, and such a case has to
    // set `after`, which is used as an offset into the content.
    record_damage(record.data(), c.refused, path, &damage);
    // Out of order: the record after the one that sorts wrong is named.
    std::string first = damage.empty()
                            ? order_problem(c.content.data() + c.after * 67,
                                            record.data(), c.refused, path)
                            : damage[0];
    // Only the first damage is reported, even when the record has several.
    EXPECT_EQ(result.message, first + "; try velmoran-gazetteer check " + path);
  }
}

}  // namespace
