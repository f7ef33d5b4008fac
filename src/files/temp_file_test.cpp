#include "files/temp_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "harness.h"

namespace {

// A folder's descriptor, as the writers hold one, closed at the end.
struct Folder {
  int fd;
  explicit Folder(const std::string& path)
      : fd(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}
  ~Folder() { ::close(fd); }
};

TEST(TempFile, IsRenamedToItsTargetOrRemoved) {
  TempDir dir;
  Folder folder(dir.path);
  std::string name;
  int fd = create_temp_file(folder.fd, "out.dat", &name);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(name.size(), std::string("out.dat.XXXXXX").size());
  EXPECT_EQ(name.rfind("out.dat.", 0), 0u);
  EXPECT_NE(name, "out.dat.XXXXXX");
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  EXPECT_TRUE(release_temp_file("out.dat"));
  EXPECT_EQ(read_file(dir.file("out.dat")), "new");
  EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"out.dat"}));

  fd = create_temp_file(folder.fd, "out.dat", &name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(file_exists(dir.file(name)));
  EXPECT_TRUE(release_temp_file(nullptr));
  EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"out.dat"}));
  EXPECT_EQ(read_file(dir.file("out.dat")), "new");
}

TEST(TempFile, AFailedRenameRemovesTheFile) {
  TempDir dir;
  Folder folder(dir.path);
  std::string name;
  int fd = create_temp_file(folder.fd, "out.dat", &name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  errno = 0;
  EXPECT_FALSE(release_temp_file("no-such-dir/out.dat"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_TRUE(files_in(dir.path).empty());
}

// Any name that a folder takes has a temporary name that it takes too: one
// too long for ".XXXXXX" after it keeps as much of its start as fits.
TEST(TempFile, ANameTooLongForTheSuffixGetsAShorterTemporaryName) {
  struct Case {
    size_t length;
    std::string prefix;  // of the temporary name, before ".XXXXXX"
  };
  const std::string longest(NAME_MAX, 'n');
  const Case cases[] = {
      {7, "nnnnnnn"},
      {NAME_MAX - 7, longest.substr(0, NAME_MAX - 7)},
      {NAME_MAX - 6, longest.substr(0, NAME_MAX - 7)},
      {250, longest.substr(0, NAME_MAX - 7)},
      {NAME_MAX, longest.substr(0, NAME_MAX - 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string target(c.length, 'n');
    EXPECT_EQ(temp_name_template(target), c.prefix + ".XXXXXX");
    TempDir dir;
    Folder folder(dir.path);
    std::string name;
    int fd = create_temp_file(folder.fd, target, &name);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    EXPECT_EQ(name.size(), c.prefix.size() + 7);
    EXPECT_EQ(name.rfind(c.prefix + ".", 0), 0u);
    ASSERT_EQ(::write(fd, "new", 3), 3);
    ::close(fd);
    EXPECT_TRUE(release_temp_file(target.c_str())) << std::strerror(errno);
    EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{target}));
    EXPECT_EQ(read_file(dir.file(target)), "new");
  }
}

}  // namespace

namespace {

// What a signal handler does: the file being written goes, and once the
// file is released (renamed to its target) there is nothing to remove.
TEST(TempFile, TheHandlersRemoveOnlyAFileBeingWritten) {
  TempDir dir;
  Folder folder(dir.path);
  std::string name;
  int fd = create_temp_file(folder.fd, "out.dat", &name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  remove_temp_file_on_signal();
  EXPECT_FALSE(file_exists(dir.file(name)));
  EXPECT_TRUE(release_temp_file(nullptr));

  fd = create_temp_file(folder.fd, "out.dat", &name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_TRUE(release_temp_file("out.dat"));
  remove_temp_file_on_signal();
  EXPECT_TRUE(file_exists(dir.file("out.dat")));
}

// The folder is kept by a descriptor of its own: the writer may close its
// own at any time and the handlers still find the file.
TEST(TempFile, TheFileIsFoundWhenTheWritersFolderIsClosed) {
  TempDir dir;
  std::string name;
  int fd;
  {
    Folder folder(dir.path);
    fd = create_temp_file(folder.fd, "out.dat", &name);
  }
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(file_exists(dir.file(name)));
  remove_temp_file_on_signal();
  EXPECT_FALSE(file_exists(dir.file(name)));
  EXPECT_TRUE(release_temp_file(nullptr));
}

// Every signal that may come from outside and would end the process, and
// none of the faults of its own code.
TEST(TempFile, TheEndingSignals) {
  sigset_t set;
  ending_signals(&set);
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
                  SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR,
                  SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
    EXPECT_EQ(sigismember(&set, sig), 1) << strsignal(sig);
  }
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT,
                  SIGKILL, SIGSTOP, SIGTSTP, SIGCONT, SIGCHLD, SIGWINCH, SIGURG,
                  SIGTTIN, SIGTTOU}) {
    EXPECT_EQ(sigismember(&set, sig), 0) << strsignal(sig);
  }
}

}  // namespace
