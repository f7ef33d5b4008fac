/*
 * Makes the fixtures the tests work on, runs a built program as a child process and swaps the test
 * process's own standard streams. A run goes through the RunSetup overload of run_program: the
 * plan is laid out in memory, the child is forked and rewired, and the parent polls it, collects
 * its output and removes the scratch files. Those files have names starting with ".run", which
 * files_in leaves out, so a test can compare a folder's contents exactly. A record passes from
 * record_line to a file through write_gazetteer or GazetteerFixture.
 */
#include "harness.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// mkdtemp writes the unique name over the X's, so the template has to be a local, writable array.
TempDir::TempDir() {
  char templ[] = "/tmp/velmoran-test-XXXXXX";
  char* made = mkdtemp(templ);
  if (made == nullptr) std::abort();
  path = made;
}

TempDir::~TempDir() {
  std::error_code error;
  // The error_code overload reports a failure instead of throwing, since an exception leaving a
  // destructor would end the whole test process.
  std::filesystem::remove_all(path, error);
  if (error) {
    std::fprintf(stderr, "could not remove %s: %s\n", path.c_str(),
                 error.message().c_str());
  }
}

// A folder that cannot be read gives an empty list, not an exception. The sort is needed because
// directory order is unspecified and callers compare whole lists.
std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(".run", 0) != 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

// A file that cannot be opened reads as "", the same as an empty one; use file_exists where the
// difference matters.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// stat follows symbolic links, so a link whose target is missing counts as absent.
bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

namespace {

// Cuts as well as pads: "BATH" at width 6 gets two spaces, while at width 3 it becomes "BAT". The
// result has exactly `width` bytes, which keeps later fields of a record at their offsets.
std::string padded(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

std::string coordinate(int value) {
  char field[16];
  // The 4 is a minimum width: 374 becomes " 374", but 12345 stays five characters and is cut to
  // "1234" by padded in record_line.
  std::snprintf(field, sizeof field, "%4d", value);
  return field;
}

}  // namespace

std::string record_line(const std::string& name, const std::string& county,
                        const std::string& county2, const std::string& map_ref,
                        const std::string& grid_x, const std::string& grid_y) {
  // 45 + 3 + 3 + 6 + 4 + 4 is 65 bytes, and CR LF makes 67.
  return padded(name, 45) + padded(county, 3) + padded(county2, 3) +
         padded(map_ref, 6) + padded(grid_x, 4) + padded(grid_y, 4) + "\r\n";
}

std::string record_line(const std::string& name, const std::string& county,
                        const std::string& county2, const std::string& map_ref,
                        int grid_x, int grid_y) {
  return record_line(name, county, county2, map_ref, coordinate(grid_x),
                     coordinate(grid_y));
}

// A failed open only leaves `opened` false, so a test has to check it before using the reader.
// `dir` is declared before `reader`, so the folder exists first and is removed after the reader is
// destroyed.
GazetteerFixture::GazetteerFixture(const std::string& content) {
  write_file(dir.file("parish.dat"), content);
  opened = open_gazetteer(&reader, dir.file("parish.dat").c_str()) ==
           OpenStatus::opened;
}

void write_gazetteer(const std::string& path,
                     const std::vector<FixtureParish>& parishes) {
  std::string content;
  for (const FixtureParish& p : parishes) {
    content +=
        record_line(p.name, p.county, p.county2, p.map_ref, p.grid_x, p.grid_y);
  }
  write_file(path, content);
}

LinkOwners link_owners() {
  struct passwd* nobody = getpwnam("nobody");
  return {nobody != nullptr ? nobody->pw_uid : 65534u, 0};
}

// SIGKILL is left out because no process can catch or block it.
std::vector<int> signals_that_end_a_process() {
  return {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM,  SIGUSR1,      SIGUSR2,
          SIGALRM, SIGPIPE, SIGXCPU,   SIGXFSZ,  SIGVTALRM,    SIGPROF,
          SIGIO,   SIGPWR,  SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
}

void plant_link(const std::string& folder, const std::string& name,
                const std::string& target, unsigned owner) {
  // The result is ignored because the folder may already exist. The mode is set again by chmod, as
  // the umask can take bits from the one given to mkdir.
  mkdir(folder.c_str(), 0777);
  ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
  const std::string link = folder + "/" + name;
  unlink(link.c_str());
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // lchown changes the link itself, where chown would follow it to the target; a group of -1
  // leaves the group as it is.
  ASSERT_EQ(lchown(link.c_str(), owner, static_cast<gid_t>(-1)), 0);
}

RunResult run_program(const std::string& dir, const std::string& input,
                      const std::string& program,
                      const std::vector<std::string>& args, bool unprivileged) {
  RunSetup setup;
  setup.program = program;
  setup.args = args;
  setup.unprivileged = unprivileged;
  return run_program(dir, input, setup);
}

namespace {

// Appends what `fd` has to give within `wait_ms`; false at its end.
bool read_pipe(int fd, int wait_ms, std::string* into) {
  struct pollfd pfd = {fd, POLLIN, 0};
  // A timeout or an interrupted poll also returns true: nothing came, but the pipe is not at its
  // end, so the caller tries again.
  if (poll(&pfd, 1, wait_ms) <= 0) return true;
  char buffer[65536];
  ssize_t got = read(fd, buffer, sizeof buffer);
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  if (got == 0) return false;
  into->append(buffer, static_cast<size_t>(got));
  return true;
}

// Everything the child needs, made before fork so that the child only calls
// what is safe between fork and exec in a process with several threads.
struct ChildPlan {
  std::string binary;
  std::vector<std::string> arg_texts;
  std::vector<char*> argv;
  std::vector<std::string> env_texts;
  std::vector<char*> envp;
  // The user the child becomes, looked up before fork; none when
  // `become_nobody` is false.
  bool become_nobody = false;
  uid_t uid = 0;
  gid_t gid = 0;
};

// The pointers in argv and envp point into the strings of arg_texts and env_texts. Each list of
// texts is therefore completed before its pointers are taken, since growing the vector could move
// the strings, and the plan must stay where it is until execve.
void make_plan(const RunSetup& setup, ChildPlan* plan) {
  plan->binary = setup.program.empty() ? VELMORAN_BIN : setup.program;
  plan->arg_texts.push_back(plan->binary);
  for (const std::string& a : setup.args) plan->arg_texts.push_back(a);
  for (std::string& a : plan->arg_texts) plan->argv.push_back(a.data());
  plan->argv.push_back(nullptr);
  // An added entry takes the place of one of the same name.
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    // The name keeps its '=', so an added "PATH=x" replaces "PATH=y" but not "PATH_INFO=z".
    std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& added : setup.env) {
      if (added.compare(0, name.size(), name) == 0) replaced = true;
    }
    if (!replaced) plan->env_texts.push_back(entry);
  }
  for (const std::string& e : setup.env) plan->env_texts.push_back(e);
  for (std::string& e : plan->env_texts) plan->envp.push_back(e.data());
  plan->envp.push_back(nullptr);
  // Root reads every file: a run that must meet the permission bits is made
  // as the unprivileged user.
  if (setup.unprivileged && geteuid() == 0) {
    struct passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) std::abort();
    plan->become_nobody = true;
    plan->uid = nobody->pw_uid;
    plan->gid = nobody->pw_gid;
  }
}

}  // namespace

// AddressSanitizer stops a program when another library is loaded ahead of its runtime, which a
// preload does, so that check is turned off. The new ASAN_OPTIONS entry replaces the inherited one
// in make_plan, so the inherited options are copied in front, joined by a colon.
void preload_library(RunSetup* setup, const std::string& library) {
  setup->env.push_back("LD_PRELOAD=" + library);
  const char* asan = std::getenv("ASAN_OPTIONS");
  setup->env.push_back(std::string("ASAN_OPTIONS=") +
                       (asan != nullptr ? std::string(asan) + ":" : "") +
                       "verify_asan_link_order=0");
}

RunResult run_program(const std::string& dir, const std::string& input,
                      const RunSetup& setup) {
  RunResult result;
  static std::atomic<int> serial{0};
  // The process id separates test processes that share a folder, and the atomic counter separates
  // calls from different threads.
  std::string base =
      dir + "/.run" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  std::string in_path =
      setup.stdin_path.empty() ? base + ".in" : setup.stdin_path;
  std::string out_path = base + ".out";
  std::string err_path = base + ".err";
  if (setup.stdin_path.empty()) write_file(in_path, input);
  ChildPlan plan;
  make_plan(setup, &plan);

  int out_pipe[2] = {-1, -1};
  bool piped = setup.stdout_to == StdoutTo::PIPE ||
               setup.stdout_to == StdoutTo::BROKEN_PIPE;
  // Close-on-exec keeps a child started by another thread from holding this pipe's writing end
  // open, which would delay the end of output. The copy that dup2 makes on descriptor 1 does not
  // inherit the flag.
  if (piped && pipe2(out_pipe, O_CLOEXEC) != 0) std::abort();
  if (setup.stdout_to == StdoutTo::BROKEN_PIPE) {
    close(out_pipe[0]);
    out_pipe[0] = -1;
  }

  pid_t pid = fork();
  if (pid == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = -1;
    switch (setup.stdout_to) {
      case StdoutTo::REGULAR_FILE:
        out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        break;
      case StdoutTo::PIPE:
      case StdoutTo::BROKEN_PIPE:
        out = out_pipe[1];
        break;
      case StdoutTo::DEV_FULL:
        out = open("/dev/full", O_WRONLY);
        break;
      case StdoutTo::CLOSED:
        // Only a non-negative value to pass the check below; descriptor 1 is closed further down.
        out = 1;
        break;
    }
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    // The unprivileged user runs in a folder that user may enter.
    if (plan.become_nobody &&
        (chmod(dir.c_str(), 0755) != 0 || setgroups(0, nullptr) != 0 ||
         setgid(plan.gid) != 0 || setuid(plan.uid) != 0)) {
      _exit(127);
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    if (setup.stdout_to == StdoutTo::CLOSED) {
      close(1);
    } else {
      dup2(out, 1);
    }
    dup2(setup.stderr_to_stdout ? 1 : err, 2);
    // An ignored signal stays ignored across execve, so the program's writes fail with EPIPE
    // instead of ending it.
    if (setup.stdout_to == StdoutTo::BROKEN_PIPE) signal(SIGPIPE, SIG_IGN);
    for (const auto& [resource, value] : setup.limits) {
      struct rlimit limit;
      getrlimit(resource, &limit);
      limit.rlim_cur = value;
      // A soft limit above the hard one would make setrlimit fail, so it is lowered: with a hard
      // limit of 1000, a value of 5000 becomes 1000.
      if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
      }
      if (setrlimit(resource, &limit) != 0) _exit(127);
    }
    execve(plan.binary.c_str(), plan.argv.data(), plan.envp.data());
    // Reached only when execve fails. Status 127 therefore also stands for a setup that failed,
    // and _exit skips the exit handlers and stream buffers copied from the parent.
    _exit(127);
  }
  // While the parent held its own copy of the writing end, read_pipe would never see the end of
  // the pipe.
  if (out_pipe[1] >= 0) close(out_pipe[1]);
  int status = 0;
  // Poll for the end so that a hanging program fails its test instead of
  // hanging the suite.
  auto started = std::chrono::steady_clock::now();
  for (;;) {
    // The pipe is emptied while the child runs, since a child that fills it would block and never
    // end. Both branches wait about 5 ms, which paces the waitpid polling.
    if (out_pipe[0] >= 0) {
      if (!read_pipe(out_pipe[0], 5, &result.out)) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
      }
    } else {
      usleep(5000);
    }
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() - started >
        std::chrono::milliseconds(setup.timeout_ms)) {
      kill(pid, SIGKILL);
      // Reaps the killed child, so `term_signal` becomes SIGKILL; what the program wrote on
      // standard error is appended after the message.
      waitpid(pid, &status, 0);
      result.err = "(killed: the program did not end in time)\n";
      break;
    }
  }
  if (out_pipe[0] >= 0) {
    // Output written just before the child ended may still be in the pipe, so reading goes on to
    // its end.
    while (read_pipe(out_pipe[0], 100, &result.out)) {
    }
    close(out_pipe[0]);
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.term_signal = WTERMSIG(status);
  if (setup.stdout_to == StdoutTo::REGULAR_FILE)
    result.out = read_file(out_path);
  result.err += read_file(err_path);
  // A file named by `stdin_path` belongs to the caller and is left in place.
  if (setup.stdin_path.empty()) unlink(in_path.c_str());
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return result;
}

namespace {

// A file that holds `content`, opened for reading and already unlinked.
int unlinked_file_with(const std::string& content) {
  char templ[] = "/tmp/velmoran-stdin-XXXXXX";
  int fd = mkstemp(templ);
  if (fd < 0) std::abort();
  unlink(templ);
  size_t done = 0;
  while (done < content.size()) {
    ssize_t put = write(fd, content.data() + done, content.size() - done);
    if (put <= 0) std::abort();
    done += static_cast<size_t>(put);
  }
  lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

ScriptedStdin::ScriptedStdin(const std::string& input) {
  // An end-of-input mark left by an earlier read would otherwise make stdin report the end before
  // the script is read.
  std::clearerr(stdin);
  saved_fd = dup(STDIN_FILENO);
  int fd = unlinked_file_with(input);
  dup2(fd, STDIN_FILENO);
  close(fd);
}

ScriptedStdin::~ScriptedStdin() {
  // Drops whatever of the script stdin still buffers (the file is seekable).
  std::fflush(stdin);
  dup2(saved_fd, STDIN_FILENO);
  close(saved_fd);
  std::clearerr(stdin);
}

CapturedStdout::CapturedStdout() {
  char templ[] = "/tmp/velmoran-stdout-XXXXXX";
  int fd = mkstemp(templ);
  if (fd < 0) std::abort();
  path = templ;
  // Text already buffered belongs to the old standard output and must leave before descriptor 1 is
  // redirected.
  std::fflush(stdout);
  saved_fd = dup(STDOUT_FILENO);
  dup2(fd, STDOUT_FILENO);
  close(fd);
}

// Flushing comes before the descriptor is restored, or buffered text would escape the capture. A
// `saved_fd` of -1 marks the capture as finished, so a second call, such as the destructor's,
// returns "" and changes nothing.
std::string CapturedStdout::finish() {
  if (saved_fd < 0) return "";
  std::fflush(stdout);
  dup2(saved_fd, STDOUT_FILENO);
  close(saved_fd);
  saved_fd = -1;
  std::string text = read_file(path);
  unlink(path.c_str());
  return text;
}

CapturedStdout::~CapturedStdout() { finish(); }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line feed adds no empty line: "a\n" and "a" both give one line, while "a\n\nb" gives
  // three. Carriage returns stay in the lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int count_occurrences(const std::string& text, const std::string& piece) {
  // An empty piece is found at every position and would never advance the search. Matches do not
  // overlap: "aa" occurs twice in "aaaa".
  if (piece.empty()) return 0;
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size())) {
    ++n;
  }
  return n;
}

bool install_build(const std::string& prefix) {
  std::string build_dir = VELMORAN_TOOL_BIN;
  // Cuts the tool's path at its last slash, leaving the folder that holds it, which is taken as
  // the build folder.
  build_dir.erase(build_dir.rfind('/'));
  std::string command = "cmake --install '" + build_dir + "' --prefix '" +
                        prefix + "' >/dev/null";
  return std::system(command.c_str()) == 0;
}
