#include "harness.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

TempDir::TempDir() {
  char templ[] = "/tmp/velmoran-test-XXXXXX";
  char* made = mkdtemp(templ);
  if (made == nullptr) std::abort();
  path = made;
}

TempDir::~TempDir() {
  std::error_code error;
  std::filesystem::remove_all(path, error);
  if (error) {
    std::fprintf(stderr, "could not remove %s: %s\n", path.c_str(),
                 error.message().c_str());
  }
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool file_exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

namespace {

std::string padded(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

std::string coordinate(int value) {
  char field[16];
  std::snprintf(field, sizeof field, "%4d", value);
  return field;
}

}  // namespace

std::string record_line(const std::string& name, const std::string& county,
                        const std::string& county2, const std::string& map_ref,
                        const std::string& grid_x, const std::string& grid_y) {
  return padded(name, 45) + padded(county, 3) + padded(county2, 3) +
         padded(map_ref, 6) + padded(grid_x, 4) + padded(grid_y, 4) + "\r\n";
}

std::string record_line(const std::string& name, const std::string& county,
                        const std::string& county2, const std::string& map_ref,
                        int grid_x, int grid_y) {
  return record_line(name, county, county2, map_ref, coordinate(grid_x),
                     coordinate(grid_y));
}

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

RunResult run_program(const std::string& dir, const std::string& input,
                      const std::string& program,
                      const std::vector<std::string>& args, bool unprivileged) {
  RunResult result;
  static int serial = 0;
  std::string base =
      dir + "/.run" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  std::string in_path = base + ".in";
  std::string out_path = base + ".out";
  std::string err_path = base + ".err";
  write_file(in_path, input);
  std::string binary = program.empty() ? VELMORAN_BIN : program;

  pid_t pid = fork();
  if (pid == 0) {
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    // Root reads every file: a run that must meet the permission bits is
    // made as the unprivileged user, in a folder that user may enter.
    if (unprivileged && geteuid() == 0) {
      struct passwd* nobody = getpwnam("nobody");
      if (nobody == nullptr || chmod(dir.c_str(), 0755) != 0 ||
          setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
          setuid(nobody->pw_uid) != 0) {
        _exit(127);
      }
    }
    if (chdir(dir.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  // Poll for the end so that a hanging program fails its test instead of
  // hanging the suite.
  for (int waited_ms = 0;; waited_ms += 5) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (waited_ms > 60000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      result.err = "(killed: the program did not end within a minute)\n";
      break;
    }
    usleep(5000);
  }
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.term_signal = WTERMSIG(status);
  result.out = read_file(out_path);
  result.err += read_file(err_path);
  unlink(in_path.c_str());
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
  std::fflush(stdout);
  saved_fd = dup(STDOUT_FILENO);
  dup2(fd, STDOUT_FILENO);
  close(fd);
}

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

int count_occurrences(const std::string& text, const std::string& piece) {
  if (piece.empty()) return 0;
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos;
       at = text.find(piece, at + piece.size())) {
    ++n;
  }
  return n;
}
