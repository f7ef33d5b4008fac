// The program's start: its command line (--help, --version, anything else
// refused) and the warnings about parish.dat before the first menu, which go
// to standard error only and change nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

// Both options are run with empty input, so an answer cannot depend on a menu being served. The
// help text is checked by pieces, which leaves its wording free as long as these four stay in it.
TEST(CommandLine, HelpAndVersionAnswerAndEnd) {
  TempDir dir;
  RunResult help = run_program(dir.path, "", "", {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* piece :
       {"parish.dat", "chapman.txt", "current directory", "man velmoran"}) {
    EXPECT_NE(help.out.find(piece), std::string::npos) << piece;
  }
  RunResult version = run_program(dir.path, "", "", {"--version"});
  // If the output held no newline, find would give npos, npos + 1 would wrap to 0, and the empty
  // substring would fail the comparison below.
  EXPECT_EQ(version.status, 0);
  // The first line alone names the program; what the build has follows.
  EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1),
            "velmoran 1.0\n");
  EXPECT_EQ(version.err, "");
}

// The expected usage is taken from the program's own --help output, so the two texts cannot drift
// apart. An empty help text would be found in anything; the test above rules that out by looking
// for its pieces.
TEST(CommandLine, AnyOtherArgumentIsRefusedWithTheUsage) {
  TempDir dir;
  RunResult help = run_program(dir.path, "", "", {"--help"});
  // Two options that are accepted alone are refused together, and an empty string still counts as
  // an argument.
  const std::vector<std::vector<std::string>> refused = {
      {"-h"}, {"parish.dat"}, {"--help", "--version"}, {"--verbose"}, {""}};
  for (const std::vector<std::string>& args : refused) {
    SCOPED_TRACE(args[0]);
    RunResult r = run_program(dir.path, "0\n", "", args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");  // no menu: the program did not start
    // A search rather than an equality, so the refusal may say more around the usage.
    EXPECT_NE(r.err.find(help.out), std::string::npos);
  }
}

TEST(StartupWarning, SaysWhatIsWrongWithTheGazetteerOnStandardErrorOnly) {
  enum class Fixture {
    good,
    missing,
    directory,
    named_pipe,
    endless_device,
    unreadable,
    empty,
    torn
  };
  const std::string record =
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164);
  struct Case {
    // Read by the fixtures that write a regular file; for the others it stays empty and unused.
    Fixture fixture;
    std::string content;
  } cases[] = {
      {Fixture::good, record + record},
      {Fixture::missing, ""},
      {Fixture::directory, ""},
      {Fixture::named_pipe, ""},
      {Fixture::endless_device, ""},
      {Fixture::unreadable, record},
      {Fixture::empty, ""},
      {Fixture::torn, record + record.substr(0, 10)},
      {Fixture::torn, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fixture));
    TempDir dir;
    std::string gazetteer = dir.file("parish.dat");
    switch (c.fixture) {
      case Fixture::missing:
        break;
      case Fixture::directory:
        ASSERT_EQ(mkdir(gazetteer.c_str(), 0700), 0);
        break;
      case Fixture::named_pipe:
        // Nothing writes to this pipe, so a plain blocking open for reading would hang the program
        // before its first menu.
        ASSERT_EQ(mkfifo(gazetteer.c_str(), 0600), 0);
        break;
      case Fixture::endless_device:
        // Reading through this link would not reach an end of file, so the type has to be judged
        // on the link's target.
        ASSERT_EQ(symlink("/dev/zero", gazetteer.c_str()), 0);
        break;
      default:
        write_file(gazetteer, c.content);
    }
    // Mode 0200 leaves the owner write permission alone, so opening for reading fails with EACCES,
    // the "Permission denied" expected below.
    if (c.fixture == Fixture::unreadable) chmod(gazetteer.c_str(), 0200);
    // As a user whom the permission bits bind.
    RunResult r = run_program(dir.path, "0\n", "", {}, true);
    // Checked for every fixture: whatever the warning, the menu appears and 0 ends the run
    // normally.
    EXPECT_EQ(r.out, expected::main_menu());
    EXPECT_EQ(r.status, 0);
    switch (c.fixture) {
      case Fixture::good:
        EXPECT_EQ(r.err, "");
        break;
      case Fixture::missing:
        EXPECT_EQ(r.err, expected::no_gazetteer_warning(dir.path));
        break;
      case Fixture::directory:
      case Fixture::named_pipe:
      case Fixture::endless_device:
        EXPECT_EQ(r.err, expected::not_regular_gazetteer_warning(dir.path));
        break;
      case Fixture::unreadable:
        EXPECT_EQ(r.err, expected::unreadable_gazetteer_warning(
                             dir.path, "Permission denied"));
        break;
      case Fixture::empty:
        EXPECT_EQ(r.err, expected::empty_gazetteer_warning(dir.path));
        break;
      case Fixture::torn:
        // The warning is given the size of the whole file, not of the leftover piece: the "x" case
        // passes 1, and counts as torn rather than empty.
        EXPECT_EQ(r.err, expected::torn_gazetteer_warning(
                             dir.path, static_cast<long>(c.content.size())));
        break;
    }
  }
}

TEST(StartupWarning, TheDirectoryIsShownWithoutItsControlBytes) {
  TempDir dir;
  // A folder whose name would clear the screen and retitle the window.
  const std::string hostile = dir.file(
      "x\x1b[2J\x1b]0;PWNED\a\xc2\x9b"
      "1");
  ASSERT_EQ(mkdir(hostile.c_str(), 0700), 0);
  RunResult r = run_program(hostile, "0\n");
  EXPECT_EQ(r.err,
            expected::no_gazetteer_warning(dir.path + "/x?[2J?]0;PWNED???1"));
}

TEST(StartupWarning, ATornGazetteerIsStillSearched) {
  TempDir dir;
  const std::string record =
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164);
  const std::string content = record + record.substr(0, 30);
  write_file(dir.file("parish.dat"), content);
  // The name is typed in lower case and still has to find BATH, the one whole record ahead of the
  // 30 stray bytes.
  RunResult r = run_program(dir.path, "2\n1\nbath\n\n0\n");
  EXPECT_EQ(r.err, expected::torn_gazetteer_warning(
                       dir.path, static_cast<long>(content.size())));
  EXPECT_NE(
      r.out.find(expected::numbered_row("  1", "SOM", "ENG", "ST7464", "BATH")),
      std::string::npos);
}

}  // namespace
