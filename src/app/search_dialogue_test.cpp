// The search dialogue with scripted answers: the search menu's refusals, the
// results of a search for one parish, and the prompts and list of several
// parishes specified in turn.
#include "app/search_dialogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "expected_texts.h"
#include "gazetteer/record.h"
#include "harness.h"

namespace {

// Seven names: five are asked for by ordinal word and two by number. No two share a first letter,
// so a search by the start of a name finds at most one.
const std::vector<std::string> NAMES = {"ALPHA", "BRAVO",   "CHARLIE", "DELTA",
                                        "ECHO",  "FOXTROT", "GOLF"};

// A gazetteer of NAMES in a temporary directory that is the working
// directory (where parish.dat is looked for) while this lives.
struct GazetteerHere {
  // Declared first and so destroyed last: the destructor has left the directory by the time `dir`
  // is destroyed.
  TempDir dir;
  std::string saved_directory;
  // Copied before the constructor's body runs, and so before reset_settings changes the shared
  // settings.
  Settings saved_settings = settings;
  GazetteerHere() {
    std::string content;
    // The records differ only in their names, which is why found_table can keep its other columns
    // fixed.
    for (const std::string& name : NAMES) {
      content += record_line(name, "AAA", "BBB", "SU0000", 1, 2);
    }
    write_file(dir.file("parish.dat"), content);
    char cwd[4096];
    // If this fails, `saved_directory` stays empty and the destructor does not try to go back.
    if (getcwd(cwd, sizeof cwd) != nullptr) saved_directory = cwd;
    EXPECT_EQ(chdir(dir.path.c_str()), 0);
    reset_settings();
  }
  ~GazetteerHere() {
    if (!saved_directory.empty() && chdir(saved_directory.c_str()) != 0) {
      ADD_FAILURE() << "could not go back to " << saved_directory;
    }
    settings = saved_settings;
  }
};

// The name without its trailing blanks. For a name of blanks only, find_last_not_of gives npos,
// and npos + 1 wraps to 0, so the result is empty.
std::string trimmed(const char* name) {
  std::string s = name;
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The output expected of a search with exactly one match: the header, row number 1 and the closing
// rule.
std::string found_table(const std::string& name) {
  return expected::NUMBERED_HEADER +
         expected::numbered_row("  1", "AAA", "BBB", "SU0000", name) +
         expected::NUMBERED_RULE + "\n";
}

// The 5 is refused with the range message and the 2 is then taken. `type` starts as another kind,
// so the check on it shows that the menu wrote it.
TEST(SearchMenu, RefusesAnAnswerOutsideOneToFour) {
  ScriptedStdin input("5\n2\n");
  CapturedStdout output;
  SearchType type = SearchType::exact;
  EXPECT_TRUE(search_menu(&type));
  EXPECT_EQ(type, SearchType::substring);
  EXPECT_EQ(output.finish(),
            expected::SEARCH_MENU + expected::range_message(1, 4));
}

// `type` starts as a kind that the menu could also set, and must still hold it after leaving.
TEST(SearchMenu, ZeroLeaves) {
  ScriptedStdin input("0\n");
  CapturedStdout output;
  SearchType type = SearchType::start;
  EXPECT_FALSE(search_menu(&type));
  EXPECT_EQ(type, SearchType::start);
  EXPECT_EQ(output.finish(), expected::SEARCH_MENU);
}

TEST(SearchForParish, ReportsWhetherAParishWasChosen) {
  GazetteerHere here;
  struct Case {
    std::string input;
    SearchType type;
    SearchOutcome result;
    std::string output;
  };
  // An empty line and ended input both leave before the searching line is printed. The queries in
  // small letters test the upper-casing, since the gazetteer's names are in capitals. DALTA finds
  // DELTA because both have the Soundex code D430: the vowels are skipped, L gives 4 and T gives
  // 3.
  const std::vector<Case> cases = {
      {"\n", SearchType::exact, SearchOutcome::left, expected::EXACT_PROMPT},
      {"", SearchType::substring, SearchOutcome::left,
       expected::SUBSTRING_PROMPT},  // ended input
      {"zulu\n", SearchType::start, SearchOutcome::none_chosen,
       expected::START_PROMPT + expected::SEARCHING +
           expected::NUMBERED_HEADER},
      {"  charlie\n", SearchType::exact,
       SearchOutcome::none_chosen,  // leading blanks stay in the query
       expected::EXACT_PROMPT + expected::SEARCHING +
           expected::NUMBERED_HEADER},
      {"delta\n", SearchType::exact, SearchOutcome::chosen,
       expected::EXACT_PROMPT + expected::SEARCHING + found_table("DELTA")},
      {"DALTA\n", SearchType::soundex, SearchOutcome::chosen,
       expected::SOUNDEX_PROMPT + expected::SEARCHING + found_table("DELTA")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answer \"" + c.input + "\"");
    Parish chosen = {};
    // A marker that is no parish's name: it must survive each search that chooses nothing.
    std::strcpy(chosen.name, "UNTOUCHED");
    ScriptedStdin input(c.input);
    CapturedStdout output;
    EXPECT_EQ(search_for_parish(&chosen, c.type), c.result);
    EXPECT_EQ(output.finish(), c.output);
    EXPECT_EQ(trimmed(chosen.name),
              c.result == SearchOutcome::chosen ? "DELTA" : "UNTOUCHED");
  }
}

// Answers the menu with 1, the exact search, and then names all seven parishes, which crosses from
// the ordinal words to the numbered prompts.
TEST(SpecifyParishes, AsksByOrdinalWordsThenByNumber) {
  GazetteerHere here;
  std::string script = "1\n";
  // Each name is followed directly by the next one, so a single match has to be chosen without
  // reading another answer.
  for (const std::string& name : NAMES) script += name + "\n";
  ScriptedStdin input(script);
  CapturedStdout output;
  std::vector<Parish> list;
  SearchOutcome outcome = specify_parishes(7, &list);
  std::string printed = output.finish();
  EXPECT_EQ(outcome, SearchOutcome::chosen);

  std::string expected_output = expected::SEARCH_MENU;
  const std::vector<std::string> prompts = {
      ">>> Specify first parish:\n",    ">>> Specify second parish:\n",
      ">>> Specify third parish:\n",    ">>> Specify fourth parish:\n",
      ">>> Specify fifth parish:\n",    ">>> Specify parish number  6:\n",
      ">>> Specify parish number  7:\n"};
  // The menu is expected once, ahead of this loop; every parish then adds its prompt, the query
  // prompt, the searching line and its table.
  for (size_t k = 0; k < NAMES.size(); ++k) {
    expected_output += prompts[k] + expected::EXACT_PROMPT +
                       expected::SEARCHING + found_table(NAMES[k]);
  }
  EXPECT_EQ(printed, expected_output);
  std::vector<std::string> names;
  for (const Parish& p : list) names.push_back(trimmed(p.name));
  // Compares the order too: the list must follow the order of the answers.
  EXPECT_EQ(names, NAMES);
}

// Three searches for two parishes: ZULU matches nothing, so the prompt for the second parish
// appears twice and GOLF takes that place. ALPHA, chosen before the failed search, stays in the
// list.
TEST(SpecifyParishes, ASearchThatFindsNothingAsksForTheSameParishAgain) {
  GazetteerHere here;
  ScriptedStdin input("3\nALPHA\nZULU\nGOLF\n");
  CapturedStdout output;
  std::vector<Parish> list;
  EXPECT_EQ(specify_parishes(2, &list), SearchOutcome::chosen);
  EXPECT_EQ(output.finish(),
            expected::SEARCH_MENU + ">>> Specify first parish:\n" +
                expected::START_PROMPT + expected::SEARCHING +
                found_table("ALPHA") + ">>> Specify second parish:\n" +
                expected::START_PROMPT + expected::SEARCHING +
                expected::NUMBERED_HEADER + expected::NO_MATCHES +
                ">>> Specify second parish:\n" + expected::START_PROMPT +
                expected::SEARCHING + found_table("GOLF"));
  // Stops the test here if the count is wrong, since the next lines index the list.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(trimmed(list[0].name), "ALPHA");
  EXPECT_EQ(trimmed(list[1].name), "GOLF");
}

// Every way of ending early must give `left` and an empty list, even when some parishes had
// already been chosen.
TEST(SpecifyParishes, LeavingOnTheWayGivesNoList) {
  GazetteerHere here;
  struct Case {
    std::string input;
    int count;
  };
  // In order: 0 at the menu, an empty line at the first parish, an empty line after one choice,
  // input that ends after two of three parishes, and two counts below 1.
  for (const Case& c : std::vector<Case>{{"0\n", 2},
                                         {"1\n\n", 2},
                                         {"1\nALPHA\n\n", 2},
                                         {"1\nALPHA\nBRAVO\n", 3},
                                         {"1\n", 0},
                                         {"1\n", -1}}) {
    SCOPED_TRACE("answers \"" + c.input + "\", count " +
                 std::to_string(c.count));
    ScriptedStdin input(c.input);
    CapturedStdout output;
    std::vector<Parish> list;
    EXPECT_EQ(specify_parishes(c.count, &list), SearchOutcome::left);
    EXPECT_TRUE(list.empty());
    std::string printed = output.finish();
    // Leaving must not be taken for a search that found nothing, which would print this message
    // and ask again.
    EXPECT_EQ(printed.find(expected::NO_MATCHES), std::string::npos);
    // With no parish to ask for, the output ends at the menu, without a parish prompt.
    if (c.count < 1) {
      EXPECT_EQ(printed, expected::SEARCH_MENU);
    }
  }
}

}  // namespace
