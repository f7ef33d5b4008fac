// Errors on the standard streams are not lost: output that cannot be written
// is reported when the program ends, with status 255, and a read error on
// standard input is reported once and then taken as the end of input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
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

// The program in a dialogue through two pipes: each answer is written only
// once its prompt has arrived, as a program driving it would. A prompt left
// in the output buffer would never arrive; the wait for it gives up.
class PipeDialogue {
 public:
  explicit PipeDialogue(const std::string& dir) {
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      if (chdir(dir.c_str()) != 0) _exit(127);
      execl(VELMORAN_BIN, VELMORAN_BIN, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_program_ = in[1];
    from_program_ = out[0];
  }
  ~PipeDialogue() {
    close(to_program_);
    close(from_program_);
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // True when the output so far ends in `prompt` within ten seconds.
  bool awaits(const std::string& prompt) {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      if (output_.size() >= prompt.size() &&
          output_.compare(output_.size() - prompt.size(), prompt.size(),
                          prompt) == 0) {
        return true;
      }
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                      give_up - std::chrono::steady_clock::now())
                      .count();
      if (left <= 0) return false;
      pollfd p = {from_program_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) return false;
      char bytes[4096];
      ssize_t n = read(from_program_, bytes, sizeof bytes);
      if (n <= 0) return false;
      output_.append(bytes, static_cast<size_t>(n));
    }
  }

  void answer(const std::string& line) {
    std::string text = line + "\n";
    ASSERT_EQ(write(to_program_, text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
  }

  int exit_status() {
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int to_program_ = -1;
  int from_program_ = -1;
  std::string output_;
};

TEST(StandardOutput, EveryPromptReachesAPipeBeforeTheAnswerIsRead) {
  GazetteerDir dir;
  PipeDialogue program(dir.path);
  ASSERT_TRUE(program.awaits(expected::main_menu()));
  program.answer("3");
  ASSERT_TRUE(program.awaits("Please choose option 1-3 to change : "));
  program.answer("4");
  ASSERT_TRUE(program.awaits(expected::main_menu()));
  program.answer("1");
  ASSERT_TRUE(program.awaits(expected::SEARCH_MENU));
  program.answer("1");
  ASSERT_TRUE(program.awaits(expected::EXACT_PROMPT));
  program.answer("ONE");
  ASSERT_TRUE(program.awaits("What distance (miles)? : "));
  program.answer("0");
  ASSERT_TRUE(program.awaits(expected::main_menu()));
  program.answer("0");
  EXPECT_EQ(program.exit_status(), 0);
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
