// Whole-program sessions of the name searches, reached through "Calculate
// parish distances" (and once through "List surrounding parishes"): the
// tables of matches, the choice, narrowing, runs at the edges of the file,
// searches that find nothing, and the end of input on the way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "search_fixtures.h"

namespace {

using expected::EXACT_PROMPT;
using expected::NARROW_PROMPT;
using expected::NO_MATCHES;
using expected::SOUNDEX_PROMPT;
using expected::START_PROMPT;
using expected::SUBSTRING_PROMPT;
using search::chosen;
using search::distance_command_start;
using search::matches;
using search::pick;
using search::Place;
using search::searching;
using search::specify;

// After the first parish: the second prompt, left with an empty line, and
// the main menu again.
std::string leave_at_second(const std::string& prompt) {
  return specify("second") + prompt + expected::main_menu();
}

// After a search that chose nothing: asked again, left with an empty line.
std::string leave_after_nothing(const std::string& prompt) {
  return NO_MATCHES + specify("first") + prompt + expected::main_menu();
}

// The three ASHBY parishes found by exact name, and the question.
std::string ashby_offered() {
  return distance_command_start() + searching(EXACT_PROMPT) +
         matches({search::ASHBY_LEI, search::ASHBY_LIN, search::ASHBY_SFK}) +
         pick(3);
}

struct Session {
  TempDir dir;
  explicit Session(const std::string& gazetteer) {
    write_file(dir.file("parish.dat"), gazetteer);
  }
  RunResult run(const std::string& input) {
    return run_program(dir.path, input);
  }
};

void expect_clean_end(const RunResult& r) {
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

TEST(SearchSession, TheChoiceAmongThreeParishesOfOneName) {
  struct ChoiceCase {
    const char* name;
    std::string query;        // typed at the exact name prompt
    std::string answers;      // after it
    std::string after_offer;  // what follows the matches and the question
  };
  const ChoiceCase cases[] = {
      // ASHBY in LIN lies 10 km from BATH: the distance shows the second was
      // the one taken.
      {"the second is chosen", "ashby", "2\nBATH\n\n0\n",
       chosen(search::ASHBY_LIN) + specify("second") + searching(EXACT_PROMPT) +
           matches({search::BATH}) + search::distance_line("  6.21", "miles") +
           expected::PAUSE + expected::main_menu()},
      {"zero chooses nothing and the parish is asked again", "ASHBY",
       "0\n\n0\n", leave_after_nothing(EXACT_PROMPT)},
      {"a choice out of range is refused and asked again", "ASHBY",
       "4\n3\n\n0\n",
       expected::range_message(1, 3) + chosen(search::ASHBY_SFK) +
           leave_at_second(EXACT_PROMPT)},
      {"the end of input chooses nothing", "ASHBY", "",
       leave_after_nothing(EXACT_PROMPT)},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(search::small_gazetteer());
    RunResult r = s.run("2\n1\n" + c.query + "\n" + c.answers);
    EXPECT_EQ(r.out, ashby_offered() + c.after_offer);
    expect_clean_end(r);
  }
}

TEST(SearchSession, EndOfInputAtTheQueryPromptLeavesTheCommand) {
  Session s(search::small_gazetteer());
  RunResult r = s.run("2\n1\n");
  EXPECT_EQ(r.out,
            distance_command_start() + EXACT_PROMPT + expected::main_menu());
  expect_clean_end(r);
}

struct FoundCase {
  std::string type;  // the answer at the search menu
  std::string prompt;
  std::string query;  // as typed
  std::vector<Place> found;
};

// Each search takes the first match it offers, then leaves at the second
// parish.
void check_found(const std::vector<FoundCase>& cases,
                 const std::string& gazetteer) {
  for (const FoundCase& c : cases) {
    SCOPED_TRACE("type " + c.type + ", query \"" + c.query + "\"");
    Session s(gazetteer);
    std::string answer = c.found.size() > 1 ? "1\n" : "";
    RunResult r =
        s.run("2\n" + c.type + "\n" + c.query + "\n" + answer + "\n0\n");
    std::string choice =
        c.found.size() > 1
            ? pick(static_cast<int>(c.found.size())) + chosen(c.found.front())
            : "";
    EXPECT_EQ(r.out, distance_command_start() + searching(c.prompt) +
                         matches(c.found) + choice + leave_at_second(c.prompt));
    expect_clean_end(r);
  }
}

TEST(SearchSession, ASingleMatchIsTakenWithoutAQuestion) {
  check_found({{"1", EXACT_PROMPT, "bath", {search::BATH}}},
              search::small_gazetteer());
}

TEST(SearchSession, RunsAtTheStartAndTheEndOfTheFileAreCollectedWhole) {
  check_found(
      {
          // The run begins at record 0.
          {"3",
           START_PROMPT,
           "ABB",
           {search::ABBEY_DORE, search::ABBOTS_BROMLEY,
            search::ABBOTS_LANGLEY}},
          {"3",
           START_PROMPT,
           "A",
           {search::ABBEY_DORE, search::ABBOTS_BROMLEY, search::ABBOTS_LANGLEY,
            search::ASHBY_LEI, search::ASHBY_LIN, search::ASHBY_SFK}},
          {"1", EXACT_PROMPT, "ABBEY DORE", {search::ABBEY_DORE}},
          // The run begins at record 1: record 0 is not a match.
          {"3",
           START_PROMPT,
           "abbots",
           {search::ABBOTS_BROMLEY, search::ABBOTS_LANGLEY}},
          // The run ends at the last record.
          {"3", START_PROMPT, "YORK", {search::YORK, search::YORKLEY}},
          {"3", START_PROMPT, "Y", {search::YORK, search::YORKLEY}},
          {"1", EXACT_PROMPT, "YORKLEY", {search::YORKLEY}},
          {"1", EXACT_PROMPT, "YORK", {search::YORK}},
          // A run in the middle, with names that go on after it.
          {"3",
           START_PROMPT,
           "BATH",
           {search::BATH, search::BATH_ABBEY, search::BATHAMPTON}},
          // A trailing space is part of the query; the padding matches it.
          {"1", EXACT_PROMPT, "BATH ", {search::BATH}},
          {"3", START_PROMPT, "BATH ", {search::BATH, search::BATH_ABBEY}},
      },
      search::small_gazetteer());
}

TEST(SearchSession, SubstringSearchesReadTheWholeFile) {
  check_found(
      {
          {"2",
           SUBSTRING_PROMPT,
           "ath",
           {search::BATH, search::BATH_ABBEY, search::BATHAMPTON}},
          {"2",
           SUBSTRING_PROMPT,
           "TH",
           {search::BATH, search::BATH_ABBEY, search::BATHAMPTON,
            search::SMEETH, search::SNAITH}},
          {"2",
           SUBSTRING_PROMPT,
           "ABBEY",
           {search::ABBEY_DORE, search::BATH_ABBEY}},
          {"2", SUBSTRING_PROMPT, "bath ", {search::BATH, search::BATH_ABBEY}},
          {"2",
           SUBSTRING_PROMPT,
           "LEY",
           {search::ABBOTS_BROMLEY, search::ABBOTS_LANGLEY, search::YORKLEY}},
          {"2", SUBSTRING_PROMPT, "WESTERBY", {search::SMEETON_WESTERBY}},
      },
      search::small_gazetteer());
}

TEST(SearchSession, SoundexSearchesCodeTheTypedName) {
  check_found(
      {
          // S530: SMEETH and SNAITH, not SMEETON WESTERBY (S535).
          {"4", SOUNDEX_PROMPT, "smith", {search::SMEETH, search::SNAITH}},
          {"4", SOUNDEX_PROMPT, "  smith", {search::SMEETH, search::SNAITH}},
          {"4", SOUNDEX_PROMPT, "Smyth", {search::SMEETH, search::SNAITH}},
          {"4", SOUNDEX_PROMPT, "SMEATON", {search::SMEETON_WESTERBY}},
          {"4", SOUNDEX_PROMPT, "BOOTH", {search::BATH}},
          {"4", SOUNDEX_PROMPT, "yorke", {search::YORK}},
      },
      search::small_gazetteer());
}

TEST(SearchSession, NamesThatFillTheNameFieldAreFoundByExactName) {
  const Place name_44 = {
      std::string(43, 'K') + "Y", "AAA", "BBB", "SU0001", "   1", "   2"};
  const Place name_45 = {
      std::string(43, 'K') + "YY", "CCC", "DDD", "SU0002", "   3", "   4"};
  std::string gazetteer = search::gazetteer_of(
      {search::ABBEY_DORE, name_44, name_45, search::YORK});
  check_found({{"1", EXACT_PROMPT, name_44.name, {name_44}},
               {"1", EXACT_PROMPT, name_45.name, {name_45}}},
              gazetteer);
}

struct NothingCase {
  std::string type;
  std::string prompt;
  std::string query;
  std::string gazetteer;
};

TEST(SearchSession, ASearchThatFindsNothingPrintsTheHeaderAlone) {
  const std::string small = search::small_gazetteer();
  const std::vector<NothingCase> cases = {
      // NOWHERE HALL goes on after a single space.
      {"1", EXACT_PROMPT, "NOWHERE", small},
      {"1", EXACT_PROMPT, "BATHS", small},
      {"1", EXACT_PROMPT, "AAA", small},  // before every name
      {"1", EXACT_PROMPT, "ZZZ", small},  // after every name
      {"3", START_PROMPT, "BATHZ", small},
      {"3", START_PROMPT, "ZZZ", small},
      {"2", SUBSTRING_PROMPT, "QQ", small},
      {"4", SOUNDEX_PROMPT, "S530", small},  // coded as S000
      {"4", SOUNDEX_PROMPT, "1234", small},  // the empty code
      // An empty file: nothing found, nothing read.
      {"1", EXACT_PROMPT, "BATH", ""},
      {"3", START_PROMPT, "B", ""},
      {"2", SUBSTRING_PROMPT, "B", ""},
  };
  for (const NothingCase& c : cases) {
    SCOPED_TRACE("type " + c.type + ", query \"" + c.query + "\"");
    Session s(c.gazetteer);
    RunResult r = s.run("2\n" + c.type + "\n" + c.query + "\n\n0\n");
    EXPECT_EQ(r.out, distance_command_start() + searching(c.prompt) +
                         expected::NUMBERED_HEADER +
                         leave_after_nothing(c.prompt));
    // An empty gazetteer is told of at start-up, and then read as it is.
    EXPECT_EQ(r.err, c.gazetteer.empty()
                         ? expected::empty_gazetteer_warning(s.dir.path)
                         : "");
    EXPECT_EQ(r.status, 0);
  }
}

// 21 KIRKBY parishes: KIRKBY 01 to 17, ABBEY, LONSDALE, MOOR, WEST ABBEY.
// The 21 KIRKBY parishes found, and the narrowing question
// answered.
std::string kirkby_narrowed(const std::vector<Place>& places,
                            const std::string& prompt = SUBSTRING_PROMPT) {
  return distance_command_start() + searching(prompt) + matches(places) +
         NARROW_PROMPT + "\n";
}

struct Kirkby {
  std::vector<Place> places = search::kirkby_places(17);
  const Place& abbey() const { return places[17]; }
  const Place& lonsdale() const { return places[18]; }
  const Place& moor() const { return places[19]; }
  const Place& west_abbey() const { return places[20]; }
};

struct NarrowCase {
  std::string type;
  std::string prompt;
};

const std::vector<NarrowCase> NARROWING_SEARCHES = {
    {"2", SUBSTRING_PROMPT},  // sequential
    {"3", START_PROMPT},      // indexed
};

TEST(Narrowing, TwentyOneCandidatesAreNarrowedByTheSubstringsTyped) {
  Kirkby k;
  struct NarrowingCase {
    const char* name;
    NarrowCase search;
    std::string answers;  // after the query
    std::string after_question;
  };
  const NarrowingCase cases[] = {
      {"narrowed and renumbered", NARROWING_SEARCHES[0], "abbey\n2\n\n0\n",
       search::table({k.abbey(), k.west_abbey()}) + "\n" + pick(2) +
           chosen(k.west_abbey()) + leave_at_second(SUBSTRING_PROMPT)},
      {"narrowed and renumbered", NARROWING_SEARCHES[1], "abbey\n2\n\n0\n",
       search::table({k.abbey(), k.west_abbey()}) + "\n" + pick(2) +
           chosen(k.west_abbey()) + leave_at_second(START_PROMPT)},
      {"a substring that nothing contains leaves no candidate",
       NARROWING_SEARCHES[0], "zzz\n\n0\n",
       search::table({}) + "\n" + leave_after_nothing(SUBSTRING_PROMPT)},
      {"a substring that leaves one candidate takes it at once",
       NARROWING_SEARCHES[0], "lonsdale\n\n0\n",
       search::table({k.lonsdale()}) + "\n" +
           leave_at_second(SUBSTRING_PROMPT)},
      {"an empty line offers every candidate", NARROWING_SEARCHES[0],
       "\n21\n\n0\n",
       pick(21) + chosen(k.west_abbey()) + leave_at_second(SUBSTRING_PROMPT)},
      // Every candidate contains "KIRKBY ", so all 21 stay and are shown
      // again.
      {"asked again while more than twenty remain", NARROWING_SEARCHES[0],
       "kirkby \nMOOR\n\n0\n",
       search::table(k.places) + "\n" + NARROW_PROMPT + "\n" +
           search::table({k.moor()}) + "\n" +
           leave_at_second(SUBSTRING_PROMPT)},
      {"the end of input ends narrowing and the choice", NARROWING_SEARCHES[0],
       "", pick(21) + leave_after_nothing(SUBSTRING_PROMPT)},
  };
  for (const NarrowingCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ", type " + c.search.type);
    Session s(search::gazetteer_of(k.places));
    RunResult r = s.run("2\n" + c.search.type + "\nKIRKBY\n" + c.answers);
    EXPECT_EQ(r.out,
              kirkby_narrowed(k.places, c.search.prompt) + c.after_question);
    expect_clean_end(r);
  }
}

TEST(Narrowing, TwentyCandidatesGoStraightToTheChoice) {
  std::vector<Place> places = search::kirkby_places(16);
  for (const NarrowCase& c : NARROWING_SEARCHES) {
    SCOPED_TRACE("type " + c.type);
    Session s(search::gazetteer_of(places));
    RunResult r = s.run("2\n" + c.type + "\nKIRKBY\n20\n\n0\n");
    EXPECT_EQ(r.out, distance_command_start() + searching(c.prompt) +
                         matches(places) + pick(20) + chosen(places[19]) +
                         leave_at_second(c.prompt));
    expect_clean_end(r);
  }
}

// The table of `places` with a pause before each of the rows `pauses`, and
// only its first `shown` rows when a "q" cut it short.
std::string paged_table(const std::vector<Place>& places,
                        const std::vector<int>& pauses, size_t shown = 0) {
  std::string text = expected::NUMBERED_HEADER;
  size_t rows = shown > 0 ? shown : places.size();
  for (size_t k = 0; k < rows; ++k) {
    int number = static_cast<int>(k + 1);
    for (int p : pauses) {
      if (p == number) text += expected::PAUSE;
    }
    text += search::row(number, places[k]);
  }
  return text + expected::NUMBERED_RULE;
}

// Through a pipe each pause takes one line; 25 rows are assumed.
TEST(Narrowing, FiftySevenMatchesArePagedAndAllOffered) {
  std::vector<Place> places = search::kirkby_places(53);
  struct PagedCase {
    std::string pause_answers;
    std::vector<int> pauses;
  };
  for (const PagedCase& c : std::vector<PagedCase>{
           {"\n\n", {22, 43}}, {"q\nc\n", {22, 43}}, {"s\n", {22}}}) {
    SCOPED_TRACE(c.pause_answers);
    Session s(search::gazetteer_of(places));
    RunResult r = s.run("2\n2\nKIRKBY\n" + c.pause_answers + "\n57\n\n0\n");
    EXPECT_EQ(r.out, distance_command_start() + searching(SUBSTRING_PROMPT) +
                         paged_table(places, c.pauses) + "\n" + NARROW_PROMPT +
                         "\n" + pick(57) + chosen(places[56]) +
                         leave_at_second(SUBSTRING_PROMPT));
    expect_clean_end(r);
  }
}

TEST(Narrowing, TheNarrowedTableTakesCAndQ) {
  std::vector<Place> places = search::kirkby_places(53);
  const std::string found =
      distance_command_start() + searching(SUBSTRING_PROMPT) +
      paged_table(places, {22, 43}) + "\n" + NARROW_PROMPT + "\n";
  struct KeyCase {
    std::string key;
    std::string table;
  };
  for (const KeyCase& c : std::vector<KeyCase>{
           // "q" ends the table after the row at which the page ended.
           {"q", paged_table(places, {22}, 22)},
           // "c" ends the pauses of this table.
           {"c", paged_table(places, {22})},
           {"s", paged_table(places, {22, 43})}}) {
    SCOPED_TRACE(c.key);
    Session s(search::gazetteer_of(places));
    // Every candidate stays: all 57 contain KIRKBY.
    std::string key_lines = c.key == "s" ? "s\n\n" : c.key + "\n";
    RunResult r =
        s.run("2\n2\nKIRKBY\n\n\nkirkby\n" + key_lines + "\n1\n\n0\n");
    EXPECT_EQ(r.out, found + c.table + "\n" + NARROW_PROMPT + "\n" + pick(57) +
                         chosen(places[0]) + leave_at_second(SUBSTRING_PROMPT));
    expect_clean_end(r);
  }
}

// Through "List surrounding parishes": the search is the same, and a search
// that chooses nothing goes back to the main menu without a word.
TEST(SearchSession, TheSurroundingParishesCommandSearchesTheSameWay) {
  Session s(search::small_gazetteer());
  RunResult r = s.run("1\n1\nASHBY\n0\n0\n");
  EXPECT_EQ(
      r.out,
      expected::main_menu() + expected::SEARCH_MENU + searching(EXACT_PROMPT) +
          matches({search::ASHBY_LEI, search::ASHBY_LIN, search::ASHBY_SFK}) +
          pick(3) + expected::main_menu());
  expect_clean_end(r);
}

TEST(SearchSession, AMissingGazetteerEndsTheProgram) {
  struct MissingCase {
    std::string input;
    std::string before_search;
    std::string prompt;
  };
  const std::vector<MissingCase> cases = {
      {"2\n1\nBATH\n\n", distance_command_start(), EXACT_PROMPT},
      {"1\n2\nBATH\n\n", expected::main_menu() + expected::SEARCH_MENU,
       SUBSTRING_PROMPT},
  };
  // Nothing but a regular file is a gazetteer: a directory, a named pipe
  // (which would block the opening) and a link to an endless device (which
  // would keep a scan reading for ever) are refused as a missing file is.
  enum class Kind { none, directory, named_pipe, endless_device };
  for (const MissingCase& c : cases) {
    for (Kind kind : {Kind::none, Kind::directory, Kind::named_pipe,
                      Kind::endless_device}) {
      SCOPED_TRACE(static_cast<int>(kind));
      TempDir dir;
      std::string gazetteer = dir.file("parish.dat");
      if (kind == Kind::directory) mkdir(gazetteer.c_str(), 0700);
      if (kind == Kind::named_pipe) mkfifo(gazetteer.c_str(), 0600);
      if (kind == Kind::endless_device) {
        ASSERT_EQ(symlink("/dev/zero", gazetteer.c_str()), 0);
      }
      RunResult r = run_program(dir.path, c.input + "0\n");
      EXPECT_EQ(r.out, c.before_search + searching(c.prompt) + expected::PAUSE);
      EXPECT_EQ(r.err,
                (kind == Kind::none
                     ? expected::no_gazetteer_warning(dir.path)
                     : expected::not_regular_gazetteer_warning(dir.path)) +
                    expected::MISSING_GAZETTEER);
      EXPECT_EQ(r.status, 255);
    }
  }
}

}  // namespace
