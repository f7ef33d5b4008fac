// Whole-program sessions of the output menu after a list of surrounding
// parishes and of the report file: showing the list again, the unit changed
// on the way, the report's content byte for byte, the file-exists question,
// the files that must never be written over, and the failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "surrounding_fixtures.h"

namespace {

using surrounding::BRAVO;
using surrounding::CENTRE;
using surrounding::ECHO;
using surrounding::row;

const std::string NAME_PROMPT = "Please type the file name : ";
const std::string NEW_NAME_PROMPT =
    "Please type a new name (ENTER to overwrite): ";
// The line ends are CR LF on purpose. Tests compare chapman.txt with these same bytes after a run,
// so even a changed line end would show up as damage to the file.
const std::string CHAPMAN = "BDF Bedfordshire\r\nBRK Berkshire\r\n";
const std::string OLD_REPORT = "an earlier report\n";

// The text begins with its own line break, so it can be appended straight to NAME_PROMPT or to an
// earlier question. Answering a.txt and then b.txt, when both exist, gives two of these back to
// back.
std::string file_exists_question(const std::string& name) {
  return "\n" + name + ": file exists.\n" + NEW_NAME_PROMPT;
}

// The table of the list around CENTRE within 3 miles, in miles or km.
std::string centre_table(bool km) {
  // The km argument changes the distance column alone. BRAVO's 2.0 km must come from the unrounded
  // distance: converting the shown 1.2 miles would give 1.93, printed as 1.9.
  return expected::DISTANCE_HEADER + row(BRAVO, km ? "   2.0" : "   1.2") +
         row(CENTRE, "   0.0") + row(ECHO, "   0.0") + expected::DISTANCE_RULE;
}

// The radius arrives as text already padded to six characters, such as "   3.0", because the
// heading is compared byte for byte. The file ends with the table's closing rule, with no pause or
// menu text after it.
std::string report_of_centre(const std::string& radius, const std::string& unit,
                             bool km) {
  return expected::banner() + "Parish of " + expected::padded_name("CENTRE") +
         "\n" + "Parishes within " + radius + " " + unit + " are :\n\n" +
         centre_table(km);
}

// The tail of a session that leaves the output menu at its next prompt.
std::string leaving() {
  // Most sessions send no answer for the main menu this ends with: their input runs out there, and
  // the program still exits with status 0.
  return expected::OUTPUT_MENU + "\n" + expected::main_menu();
}

// Each session owns a fresh folder, so files written by one case cannot raise the file-exists
// question in the next. The gazetteer text is kept as a member so that a test can compare
// parish.dat with it after the run.
struct MenuSession {
  TempDir dir;
  std::string gazetteer = surrounding::small_gazetteer();
  MenuSession() {
    write_file(dir.file("parish.dat"), gazetteer);
    write_file(dir.file("chapman.txt"), CHAPMAN);
  }
  // Runs CENTRE within 3 miles up to the output menu, then `menu_input`.
  RunResult run(const std::string& menu_input) {
    return run_program(dir.path,
                       surrounding::centre_within_3_miles().input + menu_input);
  }
};

// This already ends with the first output menu, so expectations continue from the answer to it. An
// accepted choice adds a line break, hence the "\n" that usually follows START; a refused one adds
// only the range message.
const std::string START = surrounding::centre_within_3_miles().output;

TEST(OutputMenu, RefusesFiveAndAWordWithoutWritingItselfAgain) {
  MenuSession s;
  // Both 5 and the word get the same range message, and the menu text is not repeated between
  // them. The line break before the main menu belongs to the accepted 4.
  RunResult r = s.run("5\nsome\n4\n");
  EXPECT_EQ(r.out, START + expected::range_message(1, 4) +
                       expected::range_message(1, 4) + "\n" +
                       expected::main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(OutputMenu, ChoiceOneTwiceShowsTheSameTableAndZeroLeaves) {
  MenuSession s;
  // The empty line after each 1 answers the pause below the table; without it the next choice
  // would be used up by that pause.
  RunResult r = s.run("1\n\n1\n\n0\n");
  // Only the second showing is preceded by a menu here, as the menu before the first is part of
  // START.
  const std::string shown =
      expected::OUTPUT_MENU + "\n" + centre_table(false) + expected::PAUSE;
  EXPECT_EQ(r.out, START + "\n" + centre_table(false) + expected::PAUSE +
                       shown + leaving());
  EXPECT_EQ(r.status, 0);
}

TEST(OutputMenu, AUnitChangedThereAppliesToTheListAlreadyFound) {
  MenuSession s;
  // Choice 3, units to km, back; show the list; write it; leave.
  RunResult r = s.run("3\n3\n4\n1\n\n2\nkm.txt\n4\n");
  EXPECT_EQ(r.out,
            START + "\n" +
                expected::config_menu("on", "alphabetical order", "miles") +
                expected::config_menu("on", "alphabetical order", "km") +
                expected::OUTPUT_MENU + "\n" + centre_table(true) +
                expected::PAUSE + expected::OUTPUT_MENU + "\n" + NAME_PROMPT +
                "Writing to file km.txt...Done.\n" + leaving());
  // The radius is still 3 miles' worth of kilometres: 4.83 km.
  EXPECT_EQ(read_file(s.dir.file("km.txt")),
            report_of_centre("   4.8", "km", true));
}

TEST(ReportFile, HoldsTheBannerTheHeadingAndTheTable) {
  MenuSession s;
  RunResult r = s.run("2\nreport.txt\n4\n");
  EXPECT_EQ(r.out, START + "\n" + NAME_PROMPT +
                       "Writing to file report.txt...Done.\n" + leaving());
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(s.dir.file("report.txt")),
            report_of_centre("   3.0", "miles", false));
}

// Of the two empty lines after the radius 10, one answers the pause inside the table and the other
// the pause after it. Choice 1 needs the same pair again, so if writing the report had switched
// scrolling off, the pause count below would fail.
TEST(ReportFile, WrittenWhileScrollingIsOnHoldsEveryRowAndScrollingStaysOn) {
  TempDir dir;
  std::vector<FixtureParish> parishes = surrounding::many_parishes(30);
  write_gazetteer(dir.file("parish.dat"), parishes);
  // The scan pauses once before row 22; then the report; then choice 1,
  // which must pause before row 22 again.
  RunResult r = run_program(dir.path, surrounding::choose_exact("PARISH 01") +
                                          "10\n\n\n2\nbig.txt\n1\n\n\n4\n");
  // The menu is included so that the search for the table starts behind it, at the output of
  // choice 1 and not at the first scan's table.
  const std::string written =
      NAME_PROMPT + "Writing to file big.txt...Done.\n" + expected::OUTPUT_MENU;
  size_t at = r.out.find(written);
  ASSERT_NE(at, std::string::npos);
  surrounding::ShownTable shown =
      surrounding::table_after(r.out, at + written.size());
  ASSERT_EQ(shown.rows.size(), 30u);
  // The range stops at the end of the table, which leaves out the pause that follows it; the one
  // pause counted is the one between rows.
  EXPECT_EQ(
      count_occurrences(r.out.substr(at, shown.end - at), expected::PAUSE), 1);
  // Index 21 is row 22, counting from zero, and the pause must stand directly before it.
  EXPECT_NE(r.out.find(expected::PAUSE + row(parishes[21], "   0.0"), at),
            std::string::npos);

  // The expected rows are joined without any pause text, so a pause that leaked into the file
  // would break the comparison.
  std::string rows;
  for (size_t k = 0; k < parishes.size(); ++k) {
    rows += surrounding::many_parishes_row(parishes, k);
  }
  EXPECT_EQ(read_file(dir.file("big.txt")),
            expected::banner() + "Parish of " +
                expected::padded_name("PARISH 01") + "\n" +
                "Parishes within   10.0 miles are :\n\n" +
                expected::DISTANCE_HEADER + rows + expected::DISTANCE_RULE);
}

// ENTER applies to the name asked about last. With "b.txt" and then an empty line, b.txt is
// overwritten and a.txt keeps its old report.
TEST(ReportFile, TheFileExistsQuestionForEveryExistingName) {
  struct Case {
    const char* what;
    std::string answers;   // after the name a.txt
    std::string dialogue;  // after the name prompt, up to "Writing to file"
    std::string written;   // the file that receives the report
  };
  const std::vector<Case> cases = {
      {"ENTER overwrites", "\n", file_exists_question("a.txt"), "a.txt"},
      {"a new name", "c.txt\n", file_exists_question("a.txt"), "c.txt"},
      {"a second existing name, then ENTER", "b.txt\n\n",
       file_exists_question("a.txt") + file_exists_question("b.txt"), "b.txt"},
      {"a second existing name, then a new one", "b.txt\nc.txt\n",
       file_exists_question("a.txt") + file_exists_question("b.txt"), "c.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuSession s;
    write_file(s.dir.file("a.txt"), OLD_REPORT);
    write_file(s.dir.file("b.txt"), OLD_REPORT);
    RunResult r = s.run("2\na.txt\n" + c.answers + "4\n");
    EXPECT_EQ(r.out, START + "\n" + NAME_PROMPT + c.dialogue +
                         "Writing to file " + c.written + "...Done.\n" +
                         leaving());
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      SCOPED_TRACE(name);
      // Three outcomes are possible: the chosen file holds the report, an existing file not chosen
      // is unchanged, and c.txt is absent unless chosen. The loop variable is a char pointer, so
      // the comparison with a literal below needs a std::string to compare text and not addresses.
      if (name == c.written) {
        EXPECT_EQ(read_file(s.dir.file(name)),
                  report_of_centre("   3.0", "miles", false));
      } else if (std::string(name) != "c.txt") {
        EXPECT_EQ(read_file(s.dir.file(name)), OLD_REPORT);
      } else {
        EXPECT_FALSE(file_exists(s.dir.file(name)));
      }
    }
  }
}

TEST(ReportFile, TheRestOfALongNewNameIsDiscarded) {
  MenuSession s;
  write_file(s.dir.file("a.txt"), OLD_REPORT);
  // The typed name has 60 characters, and the first 51 become the file name, both in the message
  // and on disk. Digits left over would show as an extra range message in the output.
  const std::string kept(51, 'n');
  // The 9 characters past 51 must not reach the output menu as an answer.
  RunResult r = s.run("2\na.txt\n" + kept + "123456789\n4\n");
  EXPECT_EQ(r.out, START + "\n" + NAME_PROMPT + file_exists_question("a.txt") +
                       "Writing to file " + kept + "...Done.\n" + leaving());
  EXPECT_EQ(read_file(s.dir.file(kept)),
            report_of_centre("   3.0", "miles", false));
}

// A device is refused as not a regular file, without being opened, and
// nothing is claimed done.
TEST(ReportFile, ADeviceIsRefusedAndNotClaimedDone) {
  MenuSession s;
  // The device counts as an existing name, so the question comes first and the empty line chooses
  // to overwrite. Only then is it refused, and the session carries on to the menu.
  RunResult r = s.run("2\n/dev/full\n\n4\n");
  EXPECT_EQ(r.out, START + "\n" + NAME_PROMPT +
                       file_exists_question("/dev/full") + leaving());
  EXPECT_EQ(r.err, "Cannot open file '/dev/full': it is not a regular file.\n");
  EXPECT_EQ(r.status, 0);
}

// The cases reach the data files by other spellings and by links, so comparing the typed name with
// "parish.dat" would not be enough to pass. The refusal comes after ENTER, not in place of the
// question.
TEST(ReportFile, NeverWritesOverTheDataFiles) {
  struct Case {
    std::string answers;
    std::string dialogue;  // after the name prompt
    std::string name;      // as the message names it
  };
  const std::vector<Case> cases = {
      {"parish.dat\n\n", file_exists_question("parish.dat"), "parish.dat"},
      {"./parish.dat\n\n", file_exists_question("./parish.dat"),
       "./parish.dat"},
      {"chapman.txt\n\n", file_exists_question("chapman.txt"), "chapman.txt"},
      {"hard.dat\n\n", file_exists_question("hard.dat"), "hard.dat"},
      {"soft.txt\n\n", file_exists_question("soft.txt"), "soft.txt"},
      {"a.txt\nparish.dat\n\n",
       file_exists_question("a.txt") + file_exists_question("parish.dat"),
       "parish.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    MenuSession s;
    write_file(s.dir.file("a.txt"), OLD_REPORT);
    // A hard link shares its content with parish.dat, so the check of parish.dat below also shows
    // whether a write went through hard.dat.
    ASSERT_EQ(
        link(s.dir.file("parish.dat").c_str(), s.dir.file("hard.dat").c_str()),
        0);
    ASSERT_EQ(symlink("chapman.txt", s.dir.file("soft.txt").c_str()), 0);
    RunResult r = s.run("2\n" + c.answers + "4\n");
    EXPECT_EQ(r.out, START + "\n" + NAME_PROMPT + c.dialogue + leaving());
    EXPECT_EQ(r.err, "Cannot write over data file '" + c.name + "'.\n");
    EXPECT_EQ(read_file(s.dir.file("parish.dat")), s.gazetteer);
    EXPECT_EQ(read_file(s.dir.file("chapman.txt")), CHAPMAN);
    EXPECT_EQ(read_file(s.dir.file("a.txt")), OLD_REPORT);
  }
  {
    SCOPED_TRACE("the full path");
    MenuSession s;
    const std::string path = s.dir.file("parish.dat");
    RunResult r = s.run("2\n" + path + "\n\n4\n");
    EXPECT_EQ(r.err, "Cannot write over data file '" + path + "'.\n");
    EXPECT_EQ(read_file(path), s.gazetteer);
  }
}

TEST(ReportFile, EndOfInputAtEitherPromptAbandonsTheReport) {
  {
    SCOPED_TRACE("at the file name");
    MenuSession s;
    std::vector<std::string> before = files_in(s.dir.path);
    RunResult r = s.run("2\n");
    EXPECT_EQ(r.out, START + "\n" + NAME_PROMPT + leaving());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(files_in(s.dir.path), before);
  }
  {
    SCOPED_TRACE("at the file-exists question");
    MenuSession s;
    write_file(s.dir.file("a.txt"), OLD_REPORT);
    std::vector<std::string> before = files_in(s.dir.path);
    // Input ends where an answer to the question is due. That must not be taken for ENTER, which
    // would overwrite a.txt.
    RunResult r = s.run("2\na.txt\n");
    EXPECT_EQ(r.out, START + "\n" + NAME_PROMPT +
                         file_exists_question("a.txt") + leaving());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read_file(s.dir.file("a.txt")), OLD_REPORT);
    EXPECT_EQ(files_in(s.dir.path), before);
  }
}

TEST(ReportFile, ANameThatCannotBeOpenedIsReported) {
  // Neither name exists, so no question is asked. The failure comes before "Writing to file" is
  // printed, and the missing folder is not created to make room for the report.
  for (const std::string name : {"missing/report.txt", ""}) {
    SCOPED_TRACE("name '" + name + "'");
    MenuSession s;
    RunResult r = s.run("2\n" + name + "\n4\n");
    EXPECT_EQ(r.out, START + "\n" + NAME_PROMPT + leaving());
    EXPECT_EQ(r.err, "Cannot open file '" + name + "'.\n");
    EXPECT_FALSE(file_exists(s.dir.file("missing")));
  }
}

}  // namespace
