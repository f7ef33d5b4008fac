// The tool as a process: standard output that cannot be written, memory that
// runs out, the signals that end a build half way, and a reader that has
// gone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "harness.h"
#include "sanitizer_build.h"

namespace {

const std::string HEADER = "name,county,county2,map_ref,grid_x,grid_y\n";

struct ToolRun {
  pid_t pid = -1;
  std::string err_path;
};

// Starts the tool in `dir` with standard output on `stdout_path` (or on
// `stdout_fd` when it is given) and, when `address_space` is not 0, that
// many bytes of address space at most.
ToolRun start_tool(const std::string& dir, const std::vector<std::string>& args,
                   const std::string& stdout_path, rlim_t address_space = 0,
                   int stdout_fd = -1) {
  ToolRun run;
  run.err_path = dir + "/.run-tool.err";
  run.pid = fork();
  if (run.pid == 0) {
    int out = stdout_fd >= 0 ? stdout_fd
                             : open(stdout_path.c_str(),
                                    O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(run.err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
    dup2(out, 1);
    dup2(err, 2);
    // As a shell starts a command, whatever this process does with it.
    signal(SIGPIPE, SIG_DFL);
    if (address_space != 0) {
      struct rlimit limit = {address_space, address_space};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(127);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(VELMORAN_TOOL_BIN));
    for (const std::string& a : args) {
      argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    execv(VELMORAN_TOOL_BIN, argv.data());
    _exit(127);
  }
  return run;
}

// Waits for the tool; returns its raw wait status.
int wait_tool(const ToolRun& run) {
  int status = 0;
  waitpid(run.pid, &status, 0);
  return status;
}

// A table of `rows` distinct places.
std::string big_table(int rows) {
  std::string csv = HEADER;
  char row[80];
  for (int i = 0; i < rows; ++i) {
    std::snprintf(row, sizeof row, "PLACE %07d,SOM,ENG,ST%04d,%d,%d\n", i,
                  i % 10000, i % 700, i % 1200);
    csv += row;
  }
  return csv;
}

TEST(ToolProcess, StandardOutputThatCannotBeWrittenIsAnError) {
  TempDir dir;
  write_file(dir.file("p.csv"), HEADER + "BATH,SOM,ENG,ST7464,374,164\n");
  write_file(dir.file("good.dat"),
             record_line("BATH", "SOM", "ENG", "ST7464", 374, 164));
  const std::vector<std::vector<std::string>> commands = {
      {"--help"}, {"check", "good.dat"}, {"build", "p.csv", "out.dat"}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    ToolRun run = start_tool(dir.path, args, "/dev/full");
    int status = wait_tool(run);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(read_file(run.err_path),
              "velmoran-gazetteer: cannot write standard output: No space "
              "left on device\n");
  }
}

TEST(ToolProcess, MemoryThatRunsOutIsOneLineAndStatusOne) {
#ifdef VELMORAN_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizers need more address space than the limit";
#else
  TempDir dir;
  write_file(dir.file("big.csv"), big_table(400000));
  ToolRun run = start_tool(dir.path, {"build", "big.csv", "out.dat"},
                           dir.file(".run.out"), 96u << 20);
  int status = wait_tool(run);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(read_file(run.err_path), "velmoran-gazetteer: out of memory\n");
  EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"big.csv"}));
#endif
}

// The build is ended by each signal while its temporary file is being
// written (the directory is watched for the file's creation, and the
// output, some 40 MB, takes far longer to write than the signal to come).
TEST(ToolProcess, ASignalDuringTheBuildLeavesNoTemporaryFile) {
  TempDir dir;
  write_file(dir.file("big.csv"), big_table(600000));
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dir.path.c_str(), IN_CREATE), 0);
    ToolRun run = start_tool(dir.path, {"build", "big.csv", "out.dat"},
                             dir.file(".run.out"));
    bool seen = false;
    alignas(inotify_event) char events[4096];
    while (!seen) {
      ssize_t n = read(watch, events, sizeof events);
      ASSERT_GT(n, 0);
      for (char* at = events; at < events + n;) {
        auto* event = reinterpret_cast<inotify_event*>(at);
        if (event->len > 0 &&
            std::string(event->name).rfind("out.dat.", 0) == 0) {
          seen = true;
        }
        at += sizeof(inotify_event) + event->len;
      }
    }
    kill(run.pid, sig);
    int status = wait_tool(run);
    close(watch);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"big.csv"}));
  }
}

// Each signal that ends a process comes while the temporary file is whole
// but not yet renamed (a preloaded fsync raises it): the build ends by
// that signal, the old file stands and no temporary file is left. SIGXFSZ,
// which the tool ignores, changes nothing: the file is written.
TEST(ToolProcess, EachSignalThatEndsTheBuildLeavesTheOldFileAndNoTemporary) {
  const std::string table = HEADER + "BATH,SOM,ENG,ST7464,374,164\n";
  for (int sig : signals_that_end_a_process()) {
    SCOPED_TRACE(strsignal(sig));
    TempDir dir;
    write_file(dir.file("p.csv"), table);
    write_file(dir.file("out.dat"), "old");
    RunSetup setup;
    setup.program = VELMORAN_TOOL_BIN;
    setup.args = {"build", "p.csv", "out.dat"};
    setup.env = {"SIGNAL_AT_FSYNC=" + std::to_string(sig)};
    preload_library(&setup, VELMORAN_SIGNAL_AT_FSYNC_LIB);
    setup.limits = {{RLIMIT_CORE, 0}};  // SIGQUIT and SIGXCPU dump a core
    RunResult r = run_program(dir.path, "", setup);
    EXPECT_EQ(r.err, "");
    if (sig == SIGXFSZ) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.out, "1 record written to out.dat\n");
      EXPECT_EQ(read_file(dir.file("out.dat")),
                record_line("BATH", "SOM", "ENG", "ST7464", 374, 164));
    } else {
      EXPECT_EQ(r.term_signal, sig);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(read_file(dir.file("out.dat")), "old");
    }
    EXPECT_EQ(files_in(dir.path),
              (std::vector<std::string>{"out.dat", "p.csv"}));
  }
}

// Runs the tool in `dir` with standard output a pipe whose reader has
// gone; returns the raw wait status, with
// what it wrote on standard error in `err`.
int run_into_closed_pipe(const std::string& dir,
                         const std::vector<std::string>& args,
                         std::string* err) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  close(fds[0]);
  ToolRun run = start_tool(dir, args, "", 0, fds[1]);
  close(fds[1]);
  int status = wait_tool(run);
  *err = read_file(run.err_path);
  unlink(run.err_path.c_str());
  return status;
}

// A reader that has gone ends the tool quietly by SIGPIPE, as it ends any
// program that writes to it: after a build has put its file in place (the
// count of records comes last), and in the middle of an answer.
TEST(ToolProcess, AReaderThatHasGoneEndsTheToolQuietly) {
  TempDir dir;
  write_file(dir.file("p.csv"), HEADER + "BATH,SOM,ENG,ST7464,374,164\n");
  write_file(dir.file("parish.dat"),
             record_line("BATH", "SOM", "ENG", "ST7464", 374, 164));
  const std::vector<std::vector<std::string>> commands = {
      {"build", "p.csv", "out.dat"}, {"find", "BATH"}, {"--help"}};
  for (const std::vector<std::string>& args : commands) {
    SCOPED_TRACE(args[0]);
    std::string err;
    int status = run_into_closed_pipe(dir.path, args, &err);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGPIPE);
    EXPECT_EQ(err, "");
  }
  EXPECT_EQ(read_file(dir.file("out.dat")),
            record_line("BATH", "SOM", "ENG", "ST7464", 374, 164));
  EXPECT_EQ(files_in(dir.path),
            (std::vector<std::string>{"out.dat", "p.csv", "parish.dat"}));
}

}  // namespace
