// Answers of 99 characters or more typed at the prompts: an answer is the
// first 99 characters of its line, and the rest of that line, its line feed
// included, never becomes the next answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "surrounding_fixtures.h"

namespace {

using expected::main_menu;

const std::string NAME_PROMPT = "Please type the file name : ";

struct Session {
  TempDir dir;
  Session() {
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
  }
  RunResult run(const std::string& input) {
    return run_program(dir.path, input);
  }
};

TEST(LongAnswer, TheTailOfAMainMenuAnswerIsNotTheNextAnswer) {
  // 99 x and then 0: one refused answer; the 0 must not end the program.
  Session s;
  RunResult r = s.run(std::string(99, 'x') + "0\n3\n4\n0\n");
  EXPECT_EQ(r.out,
            main_menu() + expected::range_message(1, 4) +
                expected::config_menu("on", "alphabetical order", "miles") +
                main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(LongAnswer, TheTailOfAFileNameDoesNotOpenTheConfigurationMenu) {
  Session s;
  const std::string name(99, 'r');
  RunResult r = s.run(surrounding::centre_within_3_miles().input + "2\n" +
                      name + "3\n4\n0\n");
  EXPECT_EQ(r.out, surrounding::centre_within_3_miles().output + "\n" +
                       NAME_PROMPT + "Writing to file " + name + "...Done.\n" +
                       expected::OUTPUT_MENU + "\n" + main_menu());
  EXPECT_TRUE(file_exists(s.dir.file(name)));
  EXPECT_FALSE(file_exists(s.dir.file(name + "3")));
  EXPECT_EQ(r.status, 0);
}

TEST(LongAnswer, ALineOfExactly99CharactersIsNotFollowedByAnEmptyAnswer) {
  // The distance command: the 99 Z find nothing, the first parish is asked
  // for again and CENTRE answers it, where the line feed left over would
  // have ended the search.
  Session s;
  RunResult r =
      s.run("2\n1\n" + std::string(99, 'Z') + "\nCENTRE\nECHO\n\n0\n");
  EXPECT_EQ(count_occurrences(r.out, expected::EXACT_PROMPT), 3);
  EXPECT_EQ(count_occurrences(r.out, expected::NO_MATCHES), 1);
  EXPECT_EQ(count_occurrences(r.out, ">>> Specify second parish:\n"), 1);
  EXPECT_EQ(r.out.find("Must be in the range"), std::string::npos);
  EXPECT_EQ(count_occurrences(r.out, main_menu()), 2);
  EXPECT_EQ(r.status, 0);
}

TEST(LongAnswer, EveryPromptTakesTheFirst99CharactersOfALine) {
  // Each answer is a long line whose tail would be a valid answer there: the
  // session must go on exactly as if only the line's start had been typed.
  struct Case {
    const char* where;
    std::string long_input;   // with the long line
    std::string short_input;  // the same with the line cut to 99 characters
  };
  const std::string junk(99, '*');
  const std::string to_menu = surrounding::centre_within_3_miles().input;
  const std::vector<Case> cases = {
      {"search menu", "1\n" + junk + "2\n0\n0\n", "1\n" + junk + "\n0\n0\n"},
      {"exact name", "1\n1\nCENTRE" + std::string(93, ' ') + "CENTRE\n\n0\n",
       "1\n1\nCENTRE" + std::string(93, ' ') + "\n\n0\n"},
      {"distance", "1\n1\nCENTRE\n" + std::string(98, ' ') + "x3\n0\n0\n",
       "1\n1\nCENTRE\n" + std::string(98, ' ') + "x\n0\n0\n"},
      {"output menu", to_menu + junk + "1\n4\n0\n",
       to_menu + junk + "\n4\n0\n"},
      {"configuration menu", "3\n" + junk + "1\n4\n0\n",
       "3\n" + junk + "\n4\n0\n"},
      {"choice among matches",
       "1\n3\nASHBY\n" + std::string(99, ' ') + "1\n0\n\n0\n",
       "1\n3\nASHBY\n" + std::string(99, ' ') + "\n0\n\n0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Session s;
    write_gazetteer(s.dir.file("parish.dat"),
                    {{"ASHBY", "LEI", "LEI", "SK3516", 102, 200},
                     {"ASHBY PARVA", "LEI", "LEI", "SP5288", 105, 200},
                     {"CENTRE", "EEE", "FFF", "SU0003", 100, 200}});
    RunResult cut = s.run(c.short_input);
    RunResult whole = s.run(c.long_input);
    EXPECT_EQ(whole.out, cut.out);
    EXPECT_EQ(whole.status, 0);
  }
}

}  // namespace
