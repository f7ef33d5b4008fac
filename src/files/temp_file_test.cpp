/*
 * Takes a temporary file from its template name to its end: renamed to a target, removed, or
 * unlinked as a signal handler would. The kept name is process-wide, so a test that creates a file
 * also releases it before the next one starts. No signal is raised here; the handlers' work is
 * called directly.
 */
#include "files/temp_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "harness.h"

namespace {

std::vector<char> name_template(const std::string& path) {
  std::string templ = path + ".XXXXXX";
  // The + 1 copies the terminating zero too, as the buffer is passed on as a C string.
  return std::vector<char>(templ.c_str(), templ.c_str() + templ.size() + 1);
}

TEST(TempFile, IsRenamedToItsTargetOrRemoved) {
  TempDir dir;
  std::vector<char> name = name_template(dir.file("out.dat"));
  int fd = create_temp_file(name.data());
  ASSERT_GE(fd, 0);
  EXPECT_NE(std::strcmp(name.data(), (dir.file("out.dat") + ".XXXXXX").c_str()),
            0);
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  EXPECT_TRUE(release_temp_file(dir.file("out.dat").c_str()));
  EXPECT_EQ(read_file(dir.file("out.dat")), "new");
  EXPECT_FALSE(file_exists(name.data()));

  name = name_template(dir.file("out.dat"));
  fd = create_temp_file(name.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(file_exists(name.data()));
  EXPECT_TRUE(release_temp_file(nullptr));
  EXPECT_FALSE(file_exists(name.data()));
  EXPECT_EQ(read_file(dir.file("out.dat")), "new");
}

TEST(TempFile, AFailedRenameRemovesTheFile) {
  TempDir dir;
  std::vector<char> name = name_template(dir.file("out.dat"));
  int fd = create_temp_file(name.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  errno = 0;
  // The missing folder makes the rename fail; its errno is saved before the unlink and restored
  // after it.
  EXPECT_FALSE(release_temp_file(dir.file("no-such-dir/out.dat").c_str()));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(file_exists(name.data()));
}

TEST(TempFile, APathTooLongForTheWatchIsRefused) {
  // 5 + 5000 + 7 = 5012 characters exceed the 4096 bytes kept for the path, so mkstemp is never
  // reached.
  std::vector<char> name = name_template("/tmp/" + std::string(5000, 'a'));
  errno = 0;
  EXPECT_EQ(create_temp_file(name.data()), -1);
  EXPECT_EQ(errno, ENAMETOOLONG);
}

}  // namespace

namespace {

// What a signal handler does: the file being written goes, and once the
// file is released (renamed to its target) there is nothing to remove.
TEST(TempFile, TheHandlersRemoveOnlyAFileBeingWritten) {
  TempDir dir;
  std::vector<char> name = name_template(dir.file("out.dat"));
  int fd = create_temp_file(name.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  remove_temp_file_on_signal();
  EXPECT_FALSE(file_exists(name.data()));
  // The handler's removal leaves the name noted, so this still has a record to clear.
  EXPECT_TRUE(release_temp_file(nullptr));

  name = name_template(dir.file("out.dat"));
  fd = create_temp_file(name.data());
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_TRUE(release_temp_file(dir.file("out.dat").c_str()));
  remove_temp_file_on_signal();
  EXPECT_TRUE(file_exists(dir.file("out.dat")));
}

}  // namespace
