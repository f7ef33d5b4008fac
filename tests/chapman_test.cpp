// The Chapman code list (main menu choice 4) through scripted sessions: the
// lines of chapman.txt, the pauses after every 23 lines and the final one,
// long lines, DOS line ends and the missing file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

using expected::main_menu;
using expected::PAUSE;

std::string code_line(int i) { return "CODE" + std::to_string(i) + " Shire"; }

// The file text of lines 1 to n, with `end` after each.
std::string chapman_file(int n, const std::string& end = "\n") {
  std::string text;
  for (int i = 1; i <= n; ++i) text += code_line(i) + end;
  return text;
}

// What the list shows of lines 1 to n, with pauses after the lines listed,
// before the rest of the file.
std::string listed(int n, const std::vector<int>& pauses_after = {}) {
  std::string text = "\n";
  size_t next = 0;
  for (int i = 1; i <= n; ++i) {
    text += code_line(i) + "\n";
    if (next < pauses_after.size() && pauses_after[next] == i) {
      text += PAUSE;
      ++next;
    }
  }
  return text;
}

// The same for a file of those lines alone, and the final pause.
std::string shown(int n, const std::vector<int>& pauses_after) {
  return listed(n, pauses_after) + PAUSE;
}

// Runs choice 4 and then 0, answering every pause with RETURN.
RunResult show_list(const TempDir& dir, int pauses,
                    const std::string& before = "") {
  std::string input = before + "4\n";
  for (int i = 0; i < pauses; ++i) input += "\n";
  return run_program(dir.path, input + "0\n");
}

TEST(ChapmanList, PausesAfterEvery23LinesAndAtTheEnd) {
  struct Case {
    int lines;
    std::vector<int> pauses_after;
  } cases[] = {
      {1, {}},        {22, {}},       {23, {23}},         {24, {23}},
      {46, {23, 46}}, {47, {23, 46}}, {70, {23, 46, 69}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    TempDir dir;
    write_file(dir.file("chapman.txt"), chapman_file(c.lines));
    RunResult r = show_list(dir, static_cast<int>(c.pauses_after.size()) + 1);
    EXPECT_EQ(r.out,
              main_menu() + shown(c.lines, c.pauses_after) + main_menu());
    EXPECT_EQ(r.err, expected::no_gazetteer_warning(dir.path));
    EXPECT_EQ(r.status, 0);
  }
}

TEST(ChapmanList, AnyKeyAtAPauseLetsTheListGoOn) {
  TempDir dir;
  write_file(dir.file("chapman.txt"), chapman_file(47));
  RunResult r = run_program(dir.path, "4\nq\nc\nQ\n0\n");
  EXPECT_EQ(r.out, main_menu() + shown(47, {23, 46}) + main_menu());
}

TEST(ChapmanList, WithoutScrollingOnlyTheFinalPause) {
  TempDir dir;
  write_file(dir.file("chapman.txt"), chapman_file(70));
  RunResult r = show_list(dir, 1, "3\n1\n4\n");
  EXPECT_EQ(r.out,
            main_menu() +
                expected::config_menu("on", "alphabetical order", "miles") +
                expected::config_menu("off", "alphabetical order", "miles") +
                main_menu() + shown(70, {}) + main_menu());
  EXPECT_EQ(r.status, 0);
}

TEST(ChapmanList, EachShowingCountsFromTheStart) {
  TempDir dir;
  write_file(dir.file("chapman.txt"), chapman_file(30));
  RunResult r = run_program(dir.path, "4\n\n\n4\n\n\n0\n");
  EXPECT_EQ(r.out, main_menu() + shown(30, {23}) + main_menu() +
                       shown(30, {23}) + main_menu());
}

TEST(ChapmanList, LinesAreShownAndCountedAsTheyArrive) {
  const std::string a99(99, 'A');
  const std::string b51(51, 'B');
  struct FileCase {
    const char* name;
    std::string file;
    int pauses;  // answered with RETURN, the final one included
    std::string shown;
  };
  const FileCase cases[] = {
      {"an empty file gives one blank line and the final pause", "", 1,
       "\n" + PAUSE},
      // 21 ordinary lines and one of 150 characters make 23 lines on the
      // screen.
      {"a long line is shown and counted as pieces of 99",
       chapman_file(21) + a99 + b51 + "\nLAST\n", 2,
       listed(21) + a99 + "\n" + b51 + "\n" + PAUSE + "LAST\n" + PAUSE},
      // The line end that does not fit in the buffer arrives as a line of
      // its own, and counts: here it is the 23rd line.
      {"a line of 99 characters is followed by an empty one",
       chapman_file(21) + a99 + "\r\nLAST\r\n", 2,
       listed(21) + a99 + "\n\n" + PAUSE + "LAST\n" + PAUSE},
      // CR LF ends, a lone CR inside a line (a control byte, shown as '?'),
      // and a last line without an end.
      {"DOS line ends are read cleanly",
       chapman_file(24, "\r\n") + "A\rB\r\nEND", 2,
       listed(24, {23}) + "A?B\nEND\n" + PAUSE},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    write_file(dir.file("chapman.txt"), c.file);
    RunResult r = show_list(dir, c.pauses);
    EXPECT_EQ(r.out, main_menu() + c.shown + main_menu());
    EXPECT_EQ(r.err, expected::no_gazetteer_warning(dir.path));
    EXPECT_EQ(r.status, 0);
  }
}

TEST(ChapmanList, AFileThatCannotBeOpenedGivesTheErrorAndTheFinalPause) {
  enum class Kind { missing, directory, unreadable };
  struct OpenCase {
    const char* name;
    Kind kind;
  };
  const OpenCase cases[] = {
      {"no file of that name", Kind::missing},
      {"a directory of that name", Kind::directory},
      {"a file without read permission", Kind::unreadable},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.file("chapman.txt");
    if (c.kind == Kind::directory) mkdir(path.c_str(), 0700);
    if (c.kind == Kind::unreadable) {
      write_file(path, chapman_file(3));
      chmod(path.c_str(), 0);
    }
    // Without root's rights, which read any file, for the permission to
    // count.
    RunResult r =
        run_program(dir.path, "4\n\n0\n", "", {}, c.kind == Kind::unreadable);
    EXPECT_EQ(r.out, main_menu() + PAUSE + main_menu());
    EXPECT_EQ(r.err, expected::no_gazetteer_warning(dir.path) +
                         "\nError: cannot find file chapman.txt\n");
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
