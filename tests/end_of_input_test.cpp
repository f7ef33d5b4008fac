// Standard input that ends at any prompt or pause: every dialogue unwinds to
// the main menu, which ends the program with status 0, and nothing loops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

using expected::main_menu;

const std::string DISTANCE_PROMPT = "What distance (miles)? : ";
// The output menu stops at its prompt with no newline; leaving it at end of input adds this one,
// ahead of the two that main_menu() starts with.
const std::string OUTPUT_MENU_LEFT = expected::OUTPUT_MENU + "\n";
// Main menu option 1, search type 1, the centre ABBOTSLEY and 10 miles: the input then stands at
// the pause after the scan, and cases append a newline to get past it.
const std::string AFTER_SCAN = "1\n1\nABBOTSLEY\n10\n";

void write_fixtures(const TempDir& dir) {
  std::vector<FixtureParish> parishes = {
      {"ABBOTSLEY", "HUN", "HUN", "TL2256", 100, 200},
      {"ASHBY", "LEI", "LEI", "SK3516", 102, 200},
      {"ASHBY PARVA", "LEI", "LEI", "SP5288", 105, 200},
  };
  // NEWTON 01 to NEWTON 25 match the substring NEWTON, which gives the range in "Please pick 1 -
  // 25"; the two ASHBY names give "1 - 2" in the same way.
  for (int i = 1; i <= 25; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "NEWTON %02d", i);
    parishes.push_back({name, "NTH", "NTH", "SP0000", 100 + i, 210});
  }
  write_gazetteer(dir.file("parish.dat"), parishes);
  std::string chapman;
  for (int i = 1; i <= 30; ++i) chapman += "LINE " + std::to_string(i) + "\n";
  write_file(dir.file("chapman.txt"), chapman);
  // Makes the file-exists question come up, and shows afterwards whether a report overwrote it.
  write_file(dir.file("old.txt"), "kept\n");
}

struct Case {
  const char* where;
  std::string input;
  // What stands right before the main menu that the end of input brings.
  std::string before_menu;
};

TEST(EndOfInput, EveryPromptUnwindsToTheMainMenuAndExitsWithZero) {
  const Case cases[] = {
      {"configuration menu", "3\n",
       expected::config_menu("on", "alphabetical order", "miles")},
      {"Chapman list pause", "4\n", "LINE 29\nLINE 30\n" + expected::PAUSE},
      {"search menu", "1\n", expected::SEARCH_MENU},
      {"query prompt", "1\n1\n", expected::EXACT_PROMPT},
      {"distance prompt", "1\n1\nABBOTSLEY\n", DISTANCE_PROMPT},
      {"choice among matches", "1\n3\nASHBY\n", "Please pick 1 - 2 : "},
      {"pause of a sequential search", "1\n2\nNEWTON\n",
       expected::NARROW_PROMPT + "\nPlease pick 1 - 25 : "},
      {"narrowing prompt", "1\n2\nNEWTON\n\n",
       expected::NARROW_PROMPT + "\nPlease pick 1 - 25 : "},
      {"pause after the radius scan", AFTER_SCAN, OUTPUT_MENU_LEFT},
      {"output menu", AFTER_SCAN + "\n", OUTPUT_MENU_LEFT},
      {"pause after output to screen", AFTER_SCAN + "\n1\n",
       expected::PAUSE + OUTPUT_MENU_LEFT},
      {"report file name", AFTER_SCAN + "\n2\n",
       "Please type the file name : " + OUTPUT_MENU_LEFT},
      {"file-exists question", AFTER_SCAN + "\n2\nold.txt\n",
       "Please type a new name (ENTER to overwrite): " + OUTPUT_MENU_LEFT},
      {"configuration menu of the output menu", AFTER_SCAN + "\n3\n",
       expected::config_menu("on", "alphabetical order", "miles") +
           OUTPUT_MENU_LEFT},
      {"search menu of the distance command", "2\n", expected::SEARCH_MENU},
      {"first parish", "2\n1\n",
       ">>> Specify first parish:\n" + expected::EXACT_PROMPT},
      {"second parish", "2\n1\nABBOTSLEY\n",
       ">>> Specify second parish:\n" + expected::EXACT_PROMPT},
      {"choice of the distance command", "2\n3\nASHBY\n",
       "Please pick 1 - 2 : " + expected::NO_MATCHES +
           ">>> Specify first parish:\n" + expected::START_PROMPT},
      {"pause after the distance", "2\n1\nABBOTSLEY\nASHBY PARVA\n",
       expected::PAUSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TempDir dir;
    write_fixtures(dir);
    RunResult r = run_program(dir.path, c.input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.term_signal, 0);
    EXPECT_EQ(r.err, "");
    // A dialogue that keeps asking at end of input would print its prompt over and over; this
    // stops the test before such output is searched and shown.
    ASSERT_LT(r.out.size(), 100000u);
    // One menu at the start and one after the dialogue unwinds; the second meets end of input as
    // well and ends the program.
    EXPECT_EQ(count_occurrences(r.out, main_menu()), 2);
    const std::string tail = c.before_menu + main_menu();
    // Keeps the subtraction below from wrapping round, which would make substr throw.
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
    // End of input at the overwrite question must not count as the ENTER that overwrites.
    EXPECT_EQ(read_file(dir.file("old.txt")), "kept\n");
  }
}

TEST(EndOfInput, AtTheFirstMenuTheProgramEndsAtOnce) {
  TempDir dir;
  // No input, an option without a newline, and two refused lines: none of them may bring the menu
  // up a second time.
  for (const char* input : {"", "9", "x\n5\n"}) {
    SCOPED_TRACE(input);
    RunResult r = run_program(dir.path, input);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(count_occurrences(r.out, main_menu()), 1);
    EXPECT_EQ(r.out.find(main_menu()), 0u);
    EXPECT_EQ(r.err, expected::no_gazetteer_warning(dir.path));
  }
}

}  // namespace
