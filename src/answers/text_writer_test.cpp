/*
 * Compares whole answers, character by character, with tables spelt out by hand. The answers come
 * from shared fixtures, and the expected text is put together from the rules, heads and padded
 * names below. A change of a column's width therefore has to be made in the rules, the heads and
 * the padding together.
 */
#include "answers/text_writer.h"

#include <gtest/gtest.h>

#include "answers/answer_fixtures.h"

namespace {

// Fills a name with blanks to 45 characters: BATH gets 41. A longer name would wrap the unsigned
// subtraction round to a huge count, and the string constructor would throw.
std::string padded(const std::string& name) {
  return name + std::string(45 - name.size(), ' ');
}

const std::string NUMBERED_RULE =
    "+----+-----------+--------+---------------------------------------------------+\n";
const std::string DISTANCE_RULE =
    "+-------+-----------+--------+------------------------------------------------+\n";
// Built from DISTANCE_RULE, so it must stay below it: globals of one file are initialised in the
// order they are written.
const std::string DISTANCE_HEAD =
    DISTANCE_RULE +
    "|  Dist | County    | Map    | Parish Name                                    |\n" +
    DISTANCE_RULE;

TEST(TextWriter, TheProgramsTablesWithoutPauses) {
  struct Case {
    const char* what;
    Answer answer;
    std::string text;
  };
  // The two near cases show the same rows in different units, so the 10.0 miles of the radius
  // become 16.1 km and 6.7 becomes 10.8. A parish without a map reference still fills its column
  // with blanks.
  const Case cases[] = {
      {"near, miles", near_bath_answer(),
       "Parish of " + padded("BATH") +
           "\n"
           "Parishes within   10.0 miles are :\n\n" +
           DISTANCE_HEAD + "|   0.0 | SOM (ENG) | ST7464 | " + padded("BATH") +
           "  |\n"
           "|   3.3 | SOM (ENG) | ST7966 | " +
           padded("BATHFORD") +
           "  |\n"
           "|   3.5 | SOM (ENG) | ST7060 | " +
           padded("CHURCH END, \"OLD\" SIDE") +
           "  |\n"
           "|   6.7 | WIL (ENG) |        | " +
           padded("ST MARY'S & <ST JOHN'S>") + "  |\n" + DISTANCE_RULE},
      {"near, km", near_bath_answer(Unit::km),
       "Parish of " + padded("BATH") +
           "\n"
           "Parishes within   16.1 km are :\n\n" +
           DISTANCE_HEAD + "|   0.0 | SOM (ENG) | ST7464 | " + padded("BATH") +
           "  |\n"
           "|   5.4 | SOM (ENG) | ST7966 | " +
           padded("BATHFORD") +
           "  |\n"
           "|   5.7 | SOM (ENG) | ST7060 | " +
           padded("CHURCH END, \"OLD\" SIDE") +
           "  |\n"
           "|  10.8 | WIL (ENG) |        | " +
           padded("ST MARY'S & <ST JOHN'S>") + "  |\n" + DISTANCE_RULE},
      {"find", find_answer(),
       NUMBERED_RULE +
           "| No | County    | Map    | Parish Name                                       |\n" +
           NUMBERED_RULE + "|  1 | KEN (ENG) | TQ6064 | " + padded("ASH") +
           "     |\n"
           "|  2 | SRY (ENG) | SU8951 | " +
           padded("ASH") +
           "     |\n"
           "|  3 | DOR (ENG) |        | " +
           padded("ASH") + "     |\n" + NUMBERED_RULE},
      {"distance", distance_answer(),
       "Distance between two locations:   3.35 miles.\n"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, as all share one EXPECT_EQ.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(answer_text(c.answer), c.text);
  }
}

}  // namespace
