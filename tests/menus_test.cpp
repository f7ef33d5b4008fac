// The main menu and the configuration menu through scripted sessions of the
// built program: the texts byte for byte, the refused answers, every toggle.
#include <gtest/gtest.h>

#include <string>

#include "expected_texts.h"
#include "harness.h"

namespace {

using expected::config_menu;
using expected::main_menu;
using expected::range_message;

// The directory is left empty, so the run also shows that a missing gazetteer costs a warning on
// standard error while the menu still appears and the exit status stays 0.
TEST(MainMenu, BannerAndMenuByteForByte) {
  TempDir dir;
  RunResult r = run_program(dir.path, "0\n");
  // clang-format off
  EXPECT_EQ(r.out,
            "\n\n"
            "                    =====================================\n"
            "                                  VELMORAN               \n"
            "                    =====================================\n\n"
            "                      Parish finder and distance tables  \n\n"
            "                      Help and file formats: man velmoran\n\n"
            "     (1) List surrounding parishes    (3) Configuration menu           \n"
            "     (2) Calculate parish distances   (4) Show list of Chapman codes   \n\n"
            "Choose option 1 to 4, (0 to exit program) : ");
  // clang-format on
  EXPECT_EQ(r.err, expected::no_gazetteer_warning(dir.path));
  EXPECT_EQ(r.status, 0);
}

TEST(MainMenu, WrongAnswersDrawTheRangeMessageWithoutTheMenu) {
  TempDir dir;
  // The last three lie outside a 32-bit int. Cut to 32 bits, 4294967299 would become 3 and
  // -4294967295 would become 1, both valid options, so they must be refused rather than wrapped.
  const char* wrong[] = {"5",          "-1",         "",
                         "   ",        "abc",        "99999999999",
                         "2147483648", "4294967299", "-4294967295"};
  std::string input;
  std::string refusals;
  for (const char* answer : wrong) {
    input += std::string(answer) + "\n";
    // One refusal for each answer, blank lines included; input and expected text grow together, so
    // a new entry in `wrong` needs no other change.
    refusals += range_message(1, 4);
  }
  RunResult r = run_program(dir.path, input + "0\n");
  // The menu is expected once, before the first answer; a refusal does not draw it again.
  EXPECT_EQ(r.out, main_menu() + refusals);
  EXPECT_EQ(r.status, 0);
}

TEST(MainMenu, NumberIsReadFromTheStartOfTheLine) {
  // Each of these is 3: the configuration menu, left with 4.
  TempDir dir;
  const char* threes[] = {"3", " 3", "+3", "3abc", "3.7", "03"};
  std::string input;
  std::string out = main_menu();
  for (const char* answer : threes) {
    // The 4 leaves the configuration menu, so each spelling is tried afresh at the main menu. An
    // answer not read as 3 would shift the rest of the transcript.
    input += std::string(answer) + "\n4\n";
    out += config_menu("on", "alphabetical order", "miles") + main_menu();
  }
  // The exit answer follows the same rule: the leading 0 counts and the words after it are
  // ignored.
  RunResult r = run_program(dir.path, input + "0 and more\n");
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.status, 0);
}

TEST(ConfigMenu, EveryToggleAndItsWayBack) {
  TempDir dir;
  // The 3 opens the menu; 1 1, 2 2 and 3 3 switch each setting and back; 1, 2 and 3 then change
  // all of them together, which shows that they are independent. Every answer up to the 0 writes
  // the menu again, giving eleven copies with the opening one; 4 leaves and the last 0 ends the
  // program.
  RunResult r =
      run_program(dir.path, "3\n1\n1\n2\n2\n3\n3\n1\n2\n3\n0\n4\n0\n");
  EXPECT_EQ(r.out, main_menu() +
                       config_menu("on", "alphabetical order", "miles") +
                       config_menu("off", "alphabetical order", "miles") +
                       config_menu("on", "alphabetical order", "miles") +
                       config_menu("on", "distance", "miles") +
                       config_menu("on", "alphabetical order", "miles") +
                       config_menu("on", "alphabetical order", "km") +
                       config_menu("on", "alphabetical order", "miles") +
                       config_menu("off", "alphabetical order", "miles") +
                       config_menu("off", "distance", "miles") +
                       config_menu("off", "distance", "km") +
                       // 0 changes nothing and writes the menu again.
                       config_menu("off", "distance", "km") + main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(ConfigMenu, WrongAnswerNamesTheRangeOneToFour) {
  TempDir dir;
  // The four wrong answers are 5, an empty line, x and -1. Each gets the range message without a
  // new copy of the menu, unlike 0, which draws it again without a message.
  RunResult r = run_program(dir.path, "3\n5\n\nx\n-1\n4\n0\n");
  EXPECT_EQ(r.out, main_menu() +
                       config_menu("on", "alphabetical order", "miles") +
                       range_message(1, 4) + range_message(1, 4) +
                       range_message(1, 4) + range_message(1, 4) + main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(ConfigMenu, SettingsHoldUntilChangedBack) {
  TempDir dir;
  // Read in order: 3 opens the menu, 1 and 3 change two settings, 4 leaves; 4 asks for the Chapman
  // list and the empty line answers its pause; 3 opens the menu again to show the settings, then 4
  // and 0 leave.
  RunResult r = run_program(dir.path, "3\n1\n3\n4\n4\n\n3\n4\n0\n");
  // Leaving with 4 changes nothing; the Chapman list in between (missing
  // here) leaves the settings too.
  EXPECT_EQ(r.out,
            main_menu() + config_menu("on", "alphabetical order", "miles") +
                config_menu("off", "alphabetical order", "miles") +
                config_menu("off", "alphabetical order", "km") + main_menu() +
                expected::PAUSE + main_menu() +
                config_menu("off", "alphabetical order", "km") + main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(MainMenu, EveryRunStartsFromTheStartValues) {
  TempDir dir;
  // Changes all three settings; its result is not needed. The second run uses the same directory,
  // so settings kept in a file there would show up in its menu.
  run_program(dir.path, "3\n1\n2\n3\n4\n0\n");
  RunResult r = run_program(dir.path, "3\n4\n0\n");
  EXPECT_EQ(r.out, main_menu() +
                       config_menu("on", "alphabetical order", "miles") +
                       main_menu());
}

}  // namespace
