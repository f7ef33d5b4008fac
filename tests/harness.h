// Whole-program test harness: temporary directories with fixture files,
// gazetteer records for fixtures, and runs of the built program with scripted
// standard input (one line per answer).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "gazetteer/gazetteer_reader.h"

struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

void write_file(const std::string& path, const std::string& content);

// The names in `dir`, sorted, without ".", ".." and the files of a run in
// progress (".run...").
std::vector<std::string> files_in(const std::string& dir);
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);

// The owners of a link planted in a shared folder: the user nobody (another
// user) and root (this one, when the tests run as root).
struct LinkOwners {
  unsigned other;
  unsigned self;
};
LinkOwners link_owners();

// The signals whose default action ends a process and that may come from
// outside it at any time: what an interrupted write is tested with.
std::vector<int> signals_that_end_a_process();

// Makes `folder` a sticky folder that anyone may write (as /tmp is) and puts
// in it the symbolic link `name` to `target`, owned by `owner`; a link
// already there is replaced. Needs root.
void plant_link(const std::string& folder, const std::string& name,
                const std::string& target, unsigned owner);

// One 67-byte gazetteer line: the texts space-padded to 45, 3, 3 and 6
// characters, the two coordinate fields exactly as given (four characters
// each), then CR LF.
std::string record_line(const std::string& name, const std::string& county,
                        const std::string& county2, const std::string& map_ref,
                        const std::string& grid_x, const std::string& grid_y);
// The same with whole-number coordinates right-aligned in four characters.
std::string record_line(const std::string& name, const std::string& county,
                        const std::string& county2, const std::string& map_ref,
                        int grid_x, int grid_y);

// A gazetteer fixture: `content` written as parish.dat in a temporary
// directory and opened for the reading functions under test.
struct GazetteerFixture {
  TempDir dir;
  GazetteerReader reader;
  bool opened = false;
  explicit GazetteerFixture(const std::string& content);
  GazetteerFixture(const GazetteerFixture&) = delete;
  GazetteerFixture& operator=(const GazetteerFixture&) = delete;
};

struct FixtureParish {
  std::string name;
  std::string county;
  std::string county2;
  std::string map_ref;
  int grid_x;
  int grid_y;
};

// Writes the records in the order given (callers keep names in byte order).
void write_gazetteer(const std::string& path,
                     const std::vector<FixtureParish>& parishes);

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;      // exit status when the program exited
  int term_signal = 0;  // the signal that ended it, if one did
};

// Runs the program (or `program` when given) in `dir` with `input` as its
// standard input, which is a file, so reads after the end see the end of
// input. A run that takes more than a minute is killed and reported as such.
// `unprivileged` runs it as the user nobody when the tests run as root, so
// that permission bits count.
RunResult run_program(const std::string& dir, const std::string& input,
                      const std::string& program = "",
                      const std::vector<std::string>& args = {},
                      bool unprivileged = false);

// Where the child's standard output goes.
enum class StdoutTo {
  REGULAR_FILE,  // a file that run_program reads back into `out`
  PIPE,          // a pipe read into `out` while it runs (not a regular file,
                 // so a file size limit does not touch it)
  DEV_FULL,      // /dev/full: every write fails with ENOSPC
  CLOSED,        // descriptor 1 closed
  BROKEN_PIPE,   // a pipe whose reading end is closed, SIGPIPE ignored
};

// Extra setup of the child before it runs the program.
struct RunSetup {
  std::string program;  // the built program when empty
  std::vector<std::string> args;
  // (resource, value): the soft limit set with setrlimit.
  std::vector<std::pair<int, unsigned long>> limits;
  std::vector<std::string> env;  // NAME=value entries added to the environment
  std::string stdin_path;        // opened as standard input instead of `input`
  StdoutTo stdout_to = StdoutTo::REGULAR_FILE;
  // Standard error sent where standard output goes (2>&1), so that `out`
  // holds both in the order they were written and `err` stays empty.
  bool stderr_to_stdout = false;
  int timeout_ms = 60000;     // then the program is killed
  bool unprivileged = false;  // as the user nobody when run as root
};

// Preloads `library` (one of tests/preload/, built without the sanitizers)
// into the child of `setup`, also when the program has the sanitizers.
void preload_library(RunSetup* setup, const std::string& library);

// As run_program above, with the child set up as `setup` says. Safe to call
// from several threads at once, each with its own `dir`.
RunResult run_program(const std::string& dir, const std::string& input,
                      const RunSetup& setup);

// For unit tests of code that reads standard input (prompts, pauses): makes
// `input` the process's standard input, a file, until destroyed, then gives
// the previous standard input back with nothing of `input` left in stdin.
struct ScriptedStdin {
  explicit ScriptedStdin(const std::string& input);
  ~ScriptedStdin();
  ScriptedStdin(const ScriptedStdin&) = delete;
  ScriptedStdin& operator=(const ScriptedStdin&) = delete;
  int saved_fd = -1;
};

// For unit tests of code that writes to standard output: collects what is
// written to stdout (the stream and file descriptor 1) until `finish`.
struct CapturedStdout {
  CapturedStdout();
  ~CapturedStdout();
  CapturedStdout(const CapturedStdout&) = delete;
  CapturedStdout& operator=(const CapturedStdout&) = delete;
  // Ends the capture and returns what was written.
  std::string finish();
  int saved_fd = -1;
  std::string path;
};

// Installs the build that made the tool under `prefix` as a user would
// (cmake --install); true when it worked.
bool install_build(const std::string& prefix);

// The text that `count` occurrences of a format-free piece make; for
// counting pauses and prompts in an output.
int count_occurrences(const std::string& text, const std::string& piece);

// The lines of `text`, without their line feeds.
std::vector<std::string> lines_of(const std::string& text);
