// A report file that cannot be written whole leaves no trace: an existing
// file keeps its old content, a new name is not created, and the messages are
// those of a failed write. A report written over an existing file keeps its
// permission bits; a named pipe or a device is refused without waiting. A
// name counts as existing when there is anything under it, also a file that
// cannot be read and a link that leads nowhere.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "surrounding_fixtures.h"

namespace {

const std::string NAME_PROMPT = "Please type the file name : ";
const std::string OLD_REPORT = "an earlier report\n";

std::string file_exists_question(const std::string& name) {
  return "\n" + name + ": file exists.\n" +
         "Please type a new name (ENTER to overwrite): ";
}

std::string leaving() {
  return expected::OUTPUT_MENU + "\n" + expected::main_menu();
}

bool is_whole_report(const std::string& text) {
  const std::string& end = expected::DISTANCE_RULE;
  return text.rfind(expected::banner(), 0) == 0 && text.size() > end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A report of 30 rows, about 3,000 bytes, and a file size limit of 2,048
// bytes: the write fails part way through the table.
struct LimitedSession {
  TempDir dir;
  LimitedSession() {
    write_gazetteer(dir.file("parish.dat"), surrounding::many_parishes(30));
  }
  RunResult run(const std::string& menu_input) {
    RunSetup setup;
    setup.limits = {{RLIMIT_FSIZE, 2048}};
    // Standard output goes through a pipe, which the limit does not touch.
    setup.stdout_to = StdoutTo::PIPE;
    return run_program(dir.path,
                       surrounding::choose_exact("PARISH 01") + "10\n\n\n2\n" +
                           menu_input + "4\n0\n",
                       setup);
  }
};

TEST(ReportSafety, AFileSizeLimitLeavesAnExistingFileAsItWas) {
  LimitedSession s;
  write_file(s.dir.file("old.txt"), OLD_REPORT);
  std::vector<std::string> before = files_in(s.dir.path);
  RunResult r = s.run("old.txt\n\n");
  const std::string tail = NAME_PROMPT + file_exists_question("old.txt") +
                           "Writing to file old.txt...\n" + leaving();
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  EXPECT_EQ(r.err, "Cannot write file 'old.txt'.\n");
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(read_file(s.dir.file("old.txt")), OLD_REPORT);
  EXPECT_EQ(files_in(s.dir.path), before);
}

TEST(ReportSafety, AFileSizeLimitCreatesNoFile) {
  LimitedSession s;
  std::vector<std::string> before = files_in(s.dir.path);
  RunResult r = s.run("new.txt\n");
  const std::string tail =
      NAME_PROMPT + "Writing to file new.txt...\n" + leaving();
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
  EXPECT_EQ(r.err, "Cannot write file 'new.txt'.\n");
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(files_in(s.dir.path), before);
}

struct SmallSession {
  TempDir dir;
  SmallSession() {
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
  }
  RunResult run(const std::string& menu_input) {
    return run_program(dir.path,
                       surrounding::centre_within_3_miles().input + menu_input);
  }
};

TEST(ReportSafety, OverwritingKeepsThePermissionBits) {
  for (mode_t mode : {mode_t{0604}, mode_t{0640}, mode_t{0600}, mode_t{0666}}) {
    SCOPED_TRACE(mode);
    SmallSession s;
    write_file(s.dir.file("kept.txt"), OLD_REPORT);
    ASSERT_EQ(chmod(s.dir.file("kept.txt").c_str(), mode), 0);
    std::vector<std::string> before = files_in(s.dir.path);
    // The same report to a new name and over the existing file.
    RunResult r = s.run("2\nfresh.txt\n2\nkept.txt\n\n4\n0\n");
    EXPECT_EQ(count_occurrences(r.out, "...Done.\n"), 2);
    EXPECT_EQ(r.err, "");
    std::string fresh = read_file(s.dir.file("fresh.txt"));
    EXPECT_TRUE(is_whole_report(fresh));
    EXPECT_EQ(read_file(s.dir.file("kept.txt")), fresh);
    struct stat st;
    ASSERT_EQ(lstat(s.dir.file("kept.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, mode);
    before.push_back("fresh.txt");
    std::sort(before.begin(), before.end());
    EXPECT_EQ(files_in(s.dir.path), before);
  }
}

// A named pipe is refused as not a regular file, whether or not anything
// reads it: the program neither waits for a reader nor writes to one.
TEST(ReportSafety, ANamedPipeIsRefusedWithoutWaiting) {
  for (bool with_reader : {true, false}) {
    SCOPED_TRACE(with_reader ? "with a reader" : "without a reader");
    SmallSession s;
    const std::string fifo = s.dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    int reader = with_reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    ASSERT_EQ(reader >= 0, with_reader);
    std::vector<std::string> before = files_in(s.dir.path);
    RunSetup setup;
    // An open that waited would wait for ever: the run is ended well
    // before the test's own limit.
    setup.timeout_ms = 20000;
    RunResult r = run_program(
        s.dir.path,
        surrounding::centre_within_3_miles().input + "2\nfifo\n\n4\n0\n",
        setup);
    EXPECT_NE(
        r.out.find(NAME_PROMPT + file_exists_question("fifo") + leaving()),
        std::string::npos);
    EXPECT_EQ(r.out.find("Writing to file"), std::string::npos);
    EXPECT_EQ(r.err, "Cannot open file 'fifo': it is not a regular file.\n");
    EXPECT_EQ(r.status, 0);
    if (with_reader) {
      char buffer[64];
      EXPECT_EQ(read(reader, buffer, sizeof buffer), 0);  // no writer came
      close(reader);
    }
    struct stat st;
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(files_in(s.dir.path), before);
  }
}

TEST(ReportSafety, ANameThatCannotBeReadOrLeadsNowhereStillExists) {
  struct Case {
    const char* what;
    const char* name;
  };
  for (const Case& c : {Case{"a write-only file", "wo.txt"},
                        Case{"a dangling link", "dl.txt"}}) {
    SCOPED_TRACE(c.what);
    SmallSession s;
    write_file(s.dir.file("wo.txt"), OLD_REPORT);
    ASSERT_EQ(chmod(s.dir.file("wo.txt").c_str(), 0200), 0);
    ASSERT_EQ(symlink("nowhere.txt", s.dir.file("dl.txt").c_str()), 0);
    // The question comes, and a new name takes the report.
    RunResult r = s.run("2\n" + std::string(c.name) + "\nc.txt\n4\n0\n");
    EXPECT_NE(r.out.find(NAME_PROMPT + file_exists_question(c.name) +
                         "Writing to file c.txt...Done.\n" + leaving()),
              std::string::npos);
    EXPECT_TRUE(is_whole_report(read_file(s.dir.file("c.txt"))));
    ASSERT_EQ(chmod(s.dir.file("wo.txt").c_str(), 0600), 0);
    EXPECT_EQ(read_file(s.dir.file("wo.txt")), OLD_REPORT);
    EXPECT_FALSE(file_exists(s.dir.file("nowhere.txt")));
    struct stat st;
    ASSERT_EQ(lstat(s.dir.file("dl.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
}

}  // namespace

namespace {

// Each signal that ends a process comes while the report's temporary file
// is whole but not yet renamed (a preloaded fsync raises it): the program
// ends by that signal, the old report stands, and no temporary file is
// left. SIGXFSZ, which the program ignores, changes nothing.
TEST(ReportSafety, ASignalWhileTheReportIsWrittenLeavesNoTemporaryFile) {
  for (int sig : signals_that_end_a_process()) {
    SCOPED_TRACE(strsignal(sig));
    SmallSession s;
    write_file(s.dir.file("old.txt"), OLD_REPORT);
    std::vector<std::string> before = files_in(s.dir.path);
    RunSetup setup;
    setup.env = {"SIGNAL_AT_FSYNC=" + std::to_string(sig)};
    preload_library(&setup, VELMORAN_SIGNAL_AT_FSYNC_LIB);
    setup.limits = {{RLIMIT_CORE, 0}};  // SIGQUIT and SIGXCPU dump a core
    RunResult r = run_program(
        s.dir.path,
        surrounding::centre_within_3_miles().input + "2\nold.txt\n\n4\n0\n",
        setup);
    if (sig == SIGXFSZ) {
      EXPECT_EQ(r.status, 0);
      EXPECT_NE(r.out.find("Writing to file old.txt...Done.\n"),
                std::string::npos);
      EXPECT_TRUE(is_whole_report(read_file(s.dir.file("old.txt"))));
    } else {
      EXPECT_EQ(r.term_signal, sig);
      EXPECT_EQ(read_file(s.dir.file("old.txt")), OLD_REPORT);
    }
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(files_in(s.dir.path), before);
  }
}

// Whether this process may make a mount namespace of its own and mount a
// tmpfs in it: root outside a container that forbids it.
bool can_mount_privately() {
  return geteuid() == 0 && std::system("unshare -m true >/dev/null 2>&1") == 0;
}

TEST(ReportSafety, AFolderWithoutAFreeInodeKeepsTheOldReport) {
  if (!can_mount_privately()) {
    GTEST_SKIP() << "needs root and unshare -m for a tmpfs of its own";
  }
  // A folder on a tmpfs of one page whose inodes are all taken (the folder
  // and the old report): no temporary file can be made, so the report is
  // written in place, and the new one, longer than a page, cannot all be.
  TempDir dir;
  write_gazetteer(dir.file("parish.dat"), surrounding::many_parishes(60));
  ASSERT_EQ(mkdir(dir.file("full").c_str(), 0755), 0);
  RunSetup setup;
  setup.program = "/usr/bin/unshare";
  // The report as the program left it follows its messages.
  setup.args = {"-m", "/bin/sh", "-c",
                "mount -t tmpfs -o size=4k,nr_inodes=2,mode=0755 none full && "
                "printf 'an earlier report\\n' > full/rep.txt && " VELMORAN_BIN
                "; cat full/rep.txt >&2"};
  // Empty answers for the pauses, however many the table takes, are
  // refused at the output menu and change nothing.
  RunResult r =
      run_program(dir.path,
                  surrounding::choose_exact("PARISH 01") + "10\n" +
                      std::string(8, '\n') + "2\nfull/rep.txt\n\n" + "4\n0\n",
                  setup);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "Cannot write file 'full/rep.txt'.\n" + OLD_REPORT);
}

// Another user's symbolic link in a sticky folder that anyone may write is
// not followed to write through it; one's own, or the folder owner's, is.
TEST(ReportSafety, AnotherUsersLinkInAStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to plant another's link";
  const LinkOwners owners = link_owners();
  for (unsigned owner : {owners.other, owners.self}) {
    SCOPED_TRACE(owner);
    TempDir dir;
    write_gazetteer(dir.file("parish.dat"), surrounding::many_parishes(3));
    write_file(dir.file("important.txt"), OLD_REPORT);
    plant_link(dir.file("shared"), "rep.txt", "../important.txt", owner);
    RunResult r =
        run_program(dir.path, surrounding::choose_exact("PARISH 01") +
                                  "10\n\n2\nshared/rep.txt\n\n4\n0\n");
    struct stat st;
    ASSERT_EQ(lstat(dir.file("shared/rep.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    if (owner == owners.self) {
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(is_whole_report(read_file(dir.file("important.txt"))));
    } else {
      EXPECT_EQ(r.err,
                "Cannot follow link 'shared/rep.txt': it is another user's, "
                "in a sticky folder that anyone may write.\n");
      EXPECT_EQ(read_file(dir.file("important.txt")), OLD_REPORT);
    }
  }
}

}  // namespace
