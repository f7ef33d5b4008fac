// Whole-program sessions of "Calculate parish distances": the distance in
// miles and in km, the same parish twice, leaving on the way, a second parish
// that is not found at first, and parishes without a grid position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "search_fixtures.h"

namespace {

using expected::EXACT_PROMPT;
using expected::PAUSE;
using search::distance_command_start;
using search::distance_line;
using search::matches;
using search::Place;
using search::searching;
using search::specify;

// Each call has its own directory, removed on return; the result holds the output as strings, so
// it outlives the directory.
RunResult run_on(const std::string& gazetteer, const std::string& input) {
  TempDir dir;
  write_file(dir.file("parish.dat"), gazetteer);
  return run_program(dir.path, input);
}

// Two parishes found by exact name, one match each.
std::string both_found(const Place& first, const Place& second) {
  // With a single match there is no choice to make, so no pick or chosen text follows either list.
  // The callers add what comes after: the distance or the unknown text, the pause and the main
  // menu.
  return distance_command_start() + searching(EXACT_PROMPT) + matches({first}) +
         specify("second") + searching(EXACT_PROMPT) + matches({second});
}

// One parish specified by exact name: the query, the answers after it and
// what the search shows.
struct Specified {
  std::string query;
  // Whole lines, each with its line feed, typed after the query to choose among the matches; empty
  // when there is one match.
  std::string answers;
  // What follows the search prompt: the list of matches and, if there were several, the choice
  // made from them.
  std::string shown;
};

Specified single(const Place& p) { return {p.name, "", matches({p})}; }

// ASHBY has three parishes; the one in SFK is the third.
Specified ashby_sfk() {
  // The position in this list and the typed 3 must agree: a change in the order of the ASHBY
  // parishes in the fixture needs both changed.
  return {"ASHBY", "3\n",
          matches({search::ASHBY_LEI, search::ASHBY_LIN, search::ASHBY_SFK}) +
              search::pick(3) + search::chosen(search::ASHBY_SFK)};
}

struct DistanceCase {
  bool in_km;
  Specified first;
  Specified second;
  // The complete expected line, with the number padded to six characters.
  std::string line;
};

TEST(ParishDistance, IsShownInTheCurrentUnit) {
  // Pairs are run in both directions, since the distance must not depend on which parish is named
  // first.
  const Specified bath = single(search::BATH);
  const Specified wells = single(search::WELLS);
  const std::vector<DistanceCase> cases = {
      // (100, 200) and (103, 204): 5 km, 3.107 miles.
      {false, bath, wells, distance_line("  3.11", "miles")},
      {false, wells, bath, distance_line("  3.11", "miles")},
      {true, bath, wells, distance_line("  5.00", "km")},
      {true, wells, bath, distance_line("  5.00", "km")},
      // 500 km fills the field's six characters.
      {true, bath, ashby_sfk(), distance_line("500.00", "km")},
      {false, ashby_sfk(), bath, distance_line("310.70", "miles")},
  };
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(c.first.query + " to " + c.second.query);
    // After the optional switch to km, 2 picks the distance command and 1 the exact name search.
    // Answers must directly follow their own query: BATH to ASHBY gives BATH, ASHBY, 3, then an
    // empty line for the pause and 0 to exit.
    std::string input = (c.in_km ? search::SWITCH_TO_KM_INPUT : "") + "2\n1\n" +
                        c.first.query + "\n" + c.first.answers +
                        c.second.query + "\n" + c.second.answers + "\n0\n";
    RunResult r = run_on(search::small_gazetteer(), input);
    EXPECT_EQ(r.out, (c.in_km ? search::switch_to_km_output() : "") +
                         distance_command_start() + searching(EXACT_PROMPT) +
                         c.first.shown + specify("second") +
                         searching(EXACT_PROMPT) + c.second.shown + c.line +
                         PAUSE + expected::main_menu());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
  }
}

TEST(ParishDistance, TheSameParishTwiceIsNoDistanceApart) {
  // The second search may find the first parish again; it is accepted and the distance is written
  // as zero, not refused as a duplicate.
  RunResult r = run_on(search::small_gazetteer(), "2\n1\nBATH\nBATH\n\n0\n");
  EXPECT_EQ(r.out, both_found(search::BATH, search::BATH) +
                       distance_line("  0.00", "miles") + PAUSE +
                       expected::main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(ParishDistance, TheSearchTypeChosenOnceServesBothParishes) {
  // By substring: "bath" finds three parishes for the second one.
  RunResult r =
      run_on(search::small_gazetteer(), "2\n2\nwells\nbath\n1\n\n0\n");
  // The search type 2 is typed once, yet both prompts are the substring one. The queries are in
  // lower case and still match. pick(3) stands for three matches, not for the answer, which is 1
  // and chooses BATH.
  EXPECT_EQ(
      r.out,
      distance_command_start() + searching(expected::SUBSTRING_PROMPT) +
          matches({search::WELLS}) + specify("second") +
          searching(expected::SUBSTRING_PROMPT) +
          matches({search::BATH, search::BATH_ABBEY, search::BATHAMPTON}) +
          search::pick(3) + search::chosen(search::BATH) +
          distance_line("  3.11", "miles") + PAUSE + expected::main_menu());
  EXPECT_EQ(r.status, 0);
}

struct LeaveCase {
  std::string input;
  // The whole output of the session, from the first main menu to the last.
  std::string output;
};

TEST(ParishDistance, LeavingOnTheWayShowsNoDistanceAndNoPause) {
  const std::string menu = expected::main_menu();
  // The ways out in turn: 0 at the search menu, the same after a refused 5, an empty first name
  // and an empty second name. The last two expect the bare prompt without the searching text,
  // because an empty name starts no search. The final 0 of each input answers the main menu.
  const std::vector<LeaveCase> cases = {
      {"2\n0\n0\n", menu + expected::SEARCH_MENU + menu},
      {"2\n5\n0\n0\n",
       menu + expected::SEARCH_MENU + expected::range_message(1, 4) + menu},
      {"2\n1\n\n0\n", distance_command_start() + EXACT_PROMPT + menu},
      {"2\n1\nBATH\n\n0\n", distance_command_start() + searching(EXACT_PROMPT) +
                                matches({search::BATH}) + specify("second") +
                                EXACT_PROMPT + menu},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.input);
    RunResult r = run_on(search::small_gazetteer(), c.input);
    EXPECT_EQ(r.out, c.output);
    // The comparison above already covers these two counts; they make a failure say plainly that a
    // distance or a pause appeared.
    EXPECT_EQ(count_occurrences(r.out, "Distance between"), 0);
    EXPECT_EQ(count_occurrences(r.out, "--- Press RETURN > "), 0);
    EXPECT_EQ(r.status, 0);
  }
}

TEST(ParishDistance, ASecondParishThatIsNotFoundIsAskedForAgain) {
  // NOWHERE draws the empty list and the request for the second parish again. BATH is kept and the
  // search menu does not return, so WELLS completes the pair.
  RunResult r =
      run_on(search::small_gazetteer(), "2\n1\nBATH\nNOWHERE\nWELLS\n\n0\n");
  EXPECT_EQ(r.out, distance_command_start() + searching(EXACT_PROMPT) +
                       matches({search::BATH}) + specify("second") +
                       searching(EXACT_PROMPT) + expected::NUMBERED_HEADER +
                       expected::NO_MATCHES + specify("second") +
                       searching(EXACT_PROMPT) + matches({search::WELLS}) +
                       distance_line("  3.11", "miles") + PAUSE +
                       expected::main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(ParishDistance, EndOfInputAtThePauseEndsTheProgramWell) {
  // No line is left for the pause or for the main menu after it. The end of input passes the
  // pause, the menu is drawn once more, and the program ends with status 0 and no error text.
  RunResult r = run_on(search::small_gazetteer(), "2\n1\nBATH\nWELLS\n");
  EXPECT_EQ(r.out, both_found(search::BATH, search::WELLS) +
                       distance_line("  3.11", "miles") + PAUSE +
                       expected::main_menu());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(ParishDistance, AParishWithoutAGridPositionHasNoDistance) {
  // Only the Y field of HALF KNOWN is blank.
  const Place half_known = {"HALF KNOWN", "GLS",  "GLS",
                            "SO0000",     " 101", "    "};
  // The places are given in the byte order of their names, as a gazetteer lists them; HALF KNOWN
  // belongs between BATH and NOWHERE HALL.
  const std::string gazetteer = search::gazetteer_of(
      {search::BATH, half_known, search::NOWHERE_HALL, search::WELLS});
  struct UnknownCase {
    Place first;
    Place second;
  };
  // The missing position is tried on either side and on both. The same unplaced parish twice must
  // also be unknown rather than 0.00, and one blank coordinate is enough to make a position
  // unknown.
  const std::vector<UnknownCase> cases = {
      {search::NOWHERE_HALL, search::BATH},
      {search::BATH, search::NOWHERE_HALL},
      {search::NOWHERE_HALL, search::NOWHERE_HALL},
      {half_known, search::WELLS},
      {search::WELLS, half_known},
  };
  for (const UnknownCase& c : cases) {
    SCOPED_TRACE(c.first.name + " to " + c.second.name);
    RunResult r = run_on(
        gazetteer, "2\n1\n" + c.first.name + "\n" + c.second.name + "\n\n0\n");
    // The unknown text takes the place of the distance line, and the pause still follows it,
    // unlike when the user leaves early.
    EXPECT_EQ(r.out, both_found(c.first, c.second) + search::UNKNOWN_DISTANCE +
                         PAUSE + expected::main_menu());
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
