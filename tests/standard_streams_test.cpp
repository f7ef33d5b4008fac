// Errors on the standard streams are not lost: output that cannot be written
// is reported when the program ends, with status 255, and a read error on
// standard input is reported once and then taken as the end of input.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "expected_texts.h"
#include "harness.h"

namespace {

const std::string CANNOT_WRITE = "velmoran: cannot write standard output: ";

// A folder with a gazetteer, so that nothing is said about it at start-up.
struct GazetteerDir : TempDir {
  GazetteerDir() {
    write_gazetteer(file("parish.dat"),
                    {{"ONE", "AAA", "AAA", "TQ0000", 1, 2}});
  }
};

TEST(StandardOutput, AnOutputThatCannotBeWrittenIsReportedAtTheEnd) {
  struct Case {
    const char* what;
    StdoutTo to;
    int error;
  };
  const Case cases[] = {
      {"/dev/full", StdoutTo::DEV_FULL, ENOSPC},
      {"closed", StdoutTo::CLOSED, EBADF},
      {"a broken pipe, SIGPIPE ignored", StdoutTo::BROKEN_PIPE, EPIPE},
  };
  // A session that ends at the first menu, and one that goes through a
  // command first.
  for (const std::string input : {"0\n", "3\n1\n4\n0\n", ""}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " after " +
                   testing::PrintToString(input));
      GazetteerDir dir;
      RunSetup setup;
      setup.stdout_to = c.to;
      RunResult r = run_program(dir.path, input, setup);
      EXPECT_EQ(r.err, CANNOT_WRITE + std::strerror(c.error) + "\n");
      EXPECT_EQ(r.status, 255);
      EXPECT_EQ(r.term_signal, 0);
    }
  }
}

TEST(StandardOutput, AnOutputThatCanBeWrittenEndsWithZeroAndNoMessage) {
  GazetteerDir dir;
  RunSetup setup;
  setup.stdout_to = StdoutTo::PIPE;
  RunResult r = run_program(dir.path, "3\n1\n4\n0\n", setup);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            expected::main_menu() +
                expected::config_menu("on", "alphabetical order", "miles") +
                expected::config_menu("off", "alphabetical order", "miles") +
                expected::main_menu());
}

TEST(StandardInput, AReadErrorIsReportedOnceAndEndsTheInput) {
  // A directory as standard input: every read fails with EISDIR.
  TempDir dir;
  RunSetup setup;
  setup.stdin_path = dir.path;
  RunResult r = run_program(dir.path, "", setup);
  EXPECT_EQ(count_occurrences(r.err, std::strerror(EISDIR)), 1);
  EXPECT_EQ(r.out, expected::main_menu());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.term_signal, 0);
}

}  // namespace
