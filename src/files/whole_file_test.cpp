/*
 * Exercises refuse_output, replace_file and the open_whole_file and finish_whole_file pair against
 * real files, links and pipes inside temporary folders. The checks look at what is left on disk:
 * contents, permission bits, inode numbers, link texts and the list of names in the folder, which
 * would show a forgotten temporary file. ReplaceFile tests go through the fixed policy of
 * replace_file, while WholeFile tests set the policy themselves and mostly write through
 * write_whole. Error texts are compared with strerror wording, so they depend on the system's
 * messages.
 */
#include "files/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "harness.h"

namespace {

// The mask drops the file type bits, so the result compares directly with an octal mode; stat
// follows links, so a link gives its target's mode.
mode_t mode_of(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// readlink adds no terminating zero, so the string is built from the returned length. The text for
// a failed call matches no target used here, so a link replaced by a regular file fails the
// comparison.
std::string link_of(const std::string& path) {
  char to[4096];
  ssize_t n = ::readlink(path.c_str(), to, sizeof to);
  return n < 0 ? "(not a link)" : std::string(to, static_cast<size_t>(n));
}

TEST(ReplaceFile, KeepsThePermissionBitsOfTheOldFile) {
  TempDir dir;
  // Each mode keeps the owner's write bit, because replace_file refuses an existing file that the
  // user may not write.
  for (mode_t mode : {0600u, 0640u, 0604u}) {
    SCOPED_TRACE(mode);
    std::string path = dir.file("out.dat");
    write_file(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    std::string error;
    ASSERT_TRUE(replace_file(path, "new", &error)) << error;
    EXPECT_EQ(read_file(path), "new");
    EXPECT_EQ(mode_of(path), mode);
  }
}

TEST(ReplaceFile, ANewFileGetsTheModeOfTheUmask) {
  TempDir dir;
  // A new file asks for 0666, and 0666 with the bits of 027 cleared is 0640. The umask belongs to
  // the whole process, so it is put back before the ASSERT, which could leave the test early.
  mode_t before = ::umask(027);
  std::string error;
  bool ok = replace_file(dir.file("new.dat"), "new", &error);
  ::umask(before);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(mode_of(dir.file("new.dat")), 0640u);
}

TEST(ReplaceFile, WritesThroughSymbolicLinksAndKeepsThem) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
  write_file(dir.file("real/parish.dat"), "old");
  ASSERT_EQ(::chmod(dir.file("real/parish.dat").c_str(), 0600), 0);
  // A relative link to a link, and a dangling one whose target is made.
  ASSERT_EQ(::symlink("real/parish.dat", dir.file("middle").c_str()), 0);
  // The chain is out.dat to middle to real/parish.dat, so one step of link following would not
  // reach the file.
  ASSERT_EQ(::symlink("middle", dir.file("out.dat").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("real/later.dat").c_str(),
                      dir.file("dangling").c_str()),
            0);
  std::string error;
  ASSERT_TRUE(replace_file(dir.file("out.dat"), "new", &error)) << error;
  ASSERT_TRUE(replace_file(dir.file("dangling"), "made", &error)) << error;

  // A rename onto the link's own name would have put a regular file there, and link_of would no
  // longer return the link text.
  EXPECT_EQ(link_of(dir.file("out.dat")), "middle");
  EXPECT_EQ(link_of(dir.file("middle")), "real/parish.dat");
  EXPECT_EQ(read_file(dir.file("real/parish.dat")), "new");
  EXPECT_EQ(mode_of(dir.file("real/parish.dat")), 0600u);
  EXPECT_EQ(link_of(dir.file("dangling")), dir.file("real/later.dat"));
  EXPECT_EQ(read_file(dir.file("real/later.dat")), "made");
}

// Links to folders on the way are walked as the system walks them, each
// from the folder that holds it; the file goes where they lead and every
// link stays.
TEST(ReplaceFile, WritesThroughLinksAlongThePath) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0755), 0);
  // A regular file standing where a path needs a folder, for the "Not a directory" case.
  write_file(dir.file("plain"), "");
  ASSERT_EQ(::symlink("real", dir.file("via").c_str()), 0);
  ASSERT_EQ(::symlink("via", dir.file("via2").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("real").c_str(), dir.file("abs").c_str()), 0);
  // The link's text is resolved from real, the folder holding it, so real/up leads back to the top
  // of the temporary folder.
  ASSERT_EQ(::symlink("..", dir.file("real/up").c_str()), 0);
  // Each of the two links needs the other as a folder on its way, so the walk can never end.
  ASSERT_EQ(::symlink("loop2/x", dir.file("loop1").c_str()), 0);
  ASSERT_EQ(::symlink("loop1/x", dir.file("loop2").c_str()), 0);
  struct Case {
    std::string path;
    std::string lands;  // empty: refused with `error`
    std::string error;
  };
  // For via/up/via/./e.dat, via leads to real, up back to the top, via to real again and the dot
  // stays there, giving real/e.dat. The path via/ names the folder itself, so it is refused for
  // its type.
  const Case cases[] = {
      {"via/a.dat", "real/a.dat", ""},
      {"via2/b.dat", "real/b.dat", ""},
      {"abs/c.dat", "real/c.dat", ""},
      {"real/up/real/d.dat", "real/d.dat", ""},
      {"via/up/via/./e.dat", "real/e.dat", ""},
      {"loop1/f.dat", "", "Too many levels of symbolic links"},
      {"none/g.dat", "", "No such file or directory"},
      {"plain/h.dat", "", "Not a directory"},
      {"via/", "", "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    bool written = replace_file(dir.file(c.path), "new", &error);
    EXPECT_EQ(written, !c.lands.empty()) << error;
    if (written) {
      EXPECT_EQ(read_file(dir.file(c.lands)), "new");
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
  EXPECT_EQ(link_of(dir.file("via")), "real");
  EXPECT_EQ(link_of(dir.file("real/up")), "..");
  // The exact list shows that the five writes left no temporary file beside their targets.
  EXPECT_EQ(files_in(dir.file("real")),
            (std::vector<std::string>{"a.dat", "b.dat", "c.dat", "d.dat",
                                      "e.dat", "up"}));
}

TEST(ReplaceFile, ALoopOfLinksIsAnError) {
  TempDir dir;
  ASSERT_EQ(::symlink("b", dir.file("a").c_str()), 0);
  ASSERT_EQ(::symlink("a", dir.file("b").c_str()), 0);
  std::string error;
  EXPECT_FALSE(replace_file(dir.file("a"), "new", &error));
  EXPECT_EQ(error, "Too many levels of symbolic links");
  EXPECT_EQ(link_of(dir.file("a")), "b");
}

TEST(RefuseOutput, DevicesDirectoriesPipesAndTheInputItself) {
  TempDir dir;
  write_file(dir.file("in.csv"), "name\n");
  // A hard link has another name but the same device and inode, so only comparing those can tell
  // that it is the input.
  ASSERT_EQ(::link(dir.file("in.csv").c_str(), dir.file("hard.csv").c_str()),
            0);
  ASSERT_EQ(::symlink("in.csv", dir.file("soft.csv").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/null", dir.file("null.dat").c_str()), 0);
  // refuse_output only calls stat and opens nothing, so a pipe without a reader cannot make it
  // wait.
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  write_file(dir.file("other.dat"), "");
  // Standard output a pipe, as when the tool's output is piped on.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The duplicate keeps the real standard output reachable while descriptor 1 is the pipe. The
  // result is checked only after it is restored, so a failure message is not written into the
  // pipe.
  int saved_stdout = ::dup(1);
  ::dup2(fds[1], 1);
  OutputRefusal to_stdout = refuse_output("/dev/stdout", dir.file("in.csv"));
  ::dup2(saved_stdout, 1);
  ::close(saved_stdout);
  ::close(fds[0]);
  ::close(fds[1]);
  EXPECT_EQ(to_stdout, OutputRefusal::NOT_REGULAR);

  struct Case {
    std::string out;
    OutputRefusal refusal;
  };
  const Case cases[] = {
      {"/dev/full", OutputRefusal::NOT_REGULAR},
      {dir.path, OutputRefusal::NOT_REGULAR},
      {dir.file("fifo"), OutputRefusal::NOT_REGULAR},
      {dir.file("null.dat"), OutputRefusal::NOT_REGULAR},
      {dir.file("in.csv"), OutputRefusal::IS_INPUT},
      {dir.file("hard.csv"), OutputRefusal::IS_INPUT},
      {dir.file("soft.csv"), OutputRefusal::IS_INPUT},
      {dir.file("other.dat"), OutputRefusal::NONE},
      {dir.file("new.dat"), OutputRefusal::NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(refuse_output(c.out, dir.file("in.csv")), c.refusal);
  }
}

}  // namespace

namespace {

const WholeFilePolicy IN_PLACE_ALLOWED = {
    .shared_in_place = true,
    .in_place_without_temporary = true,
    .refuse_unwritable = true,
};

// Writes `text` through open_whole_file and finish_whole_file.
bool write_whole(const std::string& path, const WholeFilePolicy& policy,
                 const std::string& text, std::string* error) {
  // After a failed open, or once finish_whole_file has taken the stream and set file to null, the
  // destructor has no stream left to close. The fputs result needs no check here, since
  // finish_whole_file reads the stream's error mark.
  WholeFile out;
  if (!open_whole_file(path, policy, &out, error)) return false;
  std::fputs(text.c_str(), out.file);
  return finish_whole_file(&out, error);
}

// Tells the two ways of writing apart: writing in place keeps the inode, while a rename brings in
// the temporary file's.
ino_t inode_of(const std::string& path) {
  struct stat st;
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_ino;
}

// The two ways differ on a file with another hard link: written as it
// stands (both names show the new text, the inode stays) or replaced (the
// other name keeps the old text).
TEST(WholeFile, AFileWithAnotherLinkByEachPolicy) {
  struct Case {
    const char* what;
    WholeFilePolicy policy;
    bool in_place;
  } cases[] = {{"in place allowed", IN_PLACE_ALLOWED, true},
               {"replaced only", WholeFilePolicy{}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder each round, since a replacement splits the two names and the next round needs
    // them linked again.
    TempDir dir;
    write_file(dir.file("a.txt"), "old");
    ASSERT_EQ(::link(dir.file("a.txt").c_str(), dir.file("b.txt").c_str()), 0);
    ino_t before = inode_of(dir.file("a.txt"));
    std::string error;
    ASSERT_TRUE(write_whole(dir.file("a.txt"), c.policy, "new", &error))
        << error;
    EXPECT_EQ(read_file(dir.file("a.txt")), "new");
    EXPECT_EQ(read_file(dir.file("b.txt")), c.in_place ? "new" : "old");
    // In the replaced case b.txt still holds the old inode, so its number cannot be reused for the
    // new file and the comparison is reliable.
    EXPECT_EQ(inode_of(dir.file("a.txt")) == before, c.in_place);
    EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"a.txt", "b.txt"}));
  }
}

// No policy writes to a device or a named pipe, and none waits to find
// that out: a pipe without a reader would hold an open for ever.
TEST(WholeFile, ADeviceANamedPipeOrAFolderIsRefusedByEveryPolicy) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/null", dir.file("null.txt").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.file("folder").c_str(), 0755), 0);
  struct Case {
    std::string path;
    bool device_or_pipe;
  };
  const Case cases[] = {
      {"/dev/null", true},          {dir.file("null.txt"), true},
      {dir.file("fifo"), true},     {dir.file("folder"), false},
      {dir.file("folder/"), false}, {dir.path + "/.", false}};
  for (const Case& c : cases) {
    for (const WholeFilePolicy& policy :
         {IN_PLACE_ALLOWED, WholeFilePolicy{}}) {
      SCOPED_TRACE(c.path);
      // A new object for each attempt, because open_whole_file sets device_or_pipe only on a
      // refusal by type and does not clear it otherwise.
      WholeFile out;
      std::string error;
      EXPECT_FALSE(open_whole_file(c.path, policy, &out, &error));
      EXPECT_EQ(error, "not a regular file");
      EXPECT_EQ(out.device_or_pipe, c.device_or_pipe);
      EXPECT_EQ(out.file, nullptr);
    }
  }
  EXPECT_EQ(files_in(dir.path),
            (std::vector<std::string>{"fifo", "folder", "null.txt"}));
}

TEST(WholeFile, AnUnwritableFileIsRefusedWhenThePolicySaysSo) {
  // For root the W_OK check succeeds even on mode 0444, so the refusal would not happen.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDir dir;
  write_file(dir.file("ro.txt"), "old");
  ASSERT_EQ(::chmod(dir.file("ro.txt").c_str(), 0444), 0);
  std::string error;
  EXPECT_FALSE(
      write_whole(dir.file("ro.txt"), IN_PLACE_ALLOWED, "new", &error));
  EXPECT_EQ(error, "Permission denied");
  EXPECT_EQ(read_file(dir.file("ro.txt")), "old");
  // The tool's way replaces it, and the new file is read-only again.
  EXPECT_TRUE(write_whole(dir.file("ro.txt"), WholeFilePolicy{}, "new", &error))
      << error;
  EXPECT_EQ(read_file(dir.file("ro.txt")), "new");
  // Mode 0444 does not hinder the replacement: the bits are set on a descriptor already open for
  // writing, and the rename needs write permission on the folder, not on the file.
  EXPECT_EQ(mode_of(dir.file("ro.txt")), 0444u);
}

TEST(WholeFile, AFolderWithoutRoomForATemporaryFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any folder";
  TempDir dir;
  write_file(dir.file("old.txt"), "old");
  // With 0500 the folder can be listed and entered but no name can be created in it. Writing
  // old.txt in place still works, as that needs only the file's own write permission.
  ASSERT_EQ(::chmod(dir.path.c_str(), 0500), 0);
  std::string error;
  bool in_place =
      write_whole(dir.file("old.txt"), IN_PLACE_ALLOWED, "new", &error);
  bool replaced =
      write_whole(dir.file("old.txt"), WholeFilePolicy{}, "newer", &error);
  // Write permission comes back before the results are checked, since without it no name in the
  // folder can be removed.
  ASSERT_EQ(::chmod(dir.path.c_str(), 0700), 0);
  EXPECT_TRUE(in_place);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(error, "Permission denied");
  // The text is that of the first call; the second failed before anything reached the file.
  EXPECT_EQ(read_file(dir.file("old.txt")), "new");
}

TEST(WholeFile, AnUnfinishedFileLeavesNothingAndTheOldFileStands) {
  TempDir dir;
  write_file(dir.file("out.txt"), "old");
  {
    // The inner block ends this object's life without finish_whole_file, so its destructor must
    // close the stream and release the temporary file.
    WholeFile out;
    std::string error;
    ASSERT_TRUE(
        open_whole_file(dir.file("out.txt"), WholeFilePolicy{}, &out, &error));
    EXPECT_FALSE(out.temporary.empty());
    std::fputs("half", out.file);
    // The two names are out.txt and the temporary file, which receives the text while the old file
    // stays as it was.
    EXPECT_EQ(files_in(dir.path).size(), 2u);
  }
  EXPECT_EQ(files_in(dir.path), (std::vector<std::string>{"out.txt"}));
  EXPECT_EQ(read_file(dir.file("out.txt")), "old");
}

}  // namespace
