// Files and names as an attacker would give them, one table of runs of the
// tool and the program: a file size limit met half way, names too long for
// a temporary name beside them, standard input that never ends, names that
// hold terminal controls, a device as a report. Each row says what the run
// must write and which files it must leave: never a temporary file. Apart,
// another user's link in the middle of a path, for both writers.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "read_back.h"
#include "surrounding_fixtures.h"

namespace {

const std::string HEADER = "name,county,county2,map_ref,grid_x,grid_y\n";
// Three rows: 201 bytes of gazetteer.
const std::string TABLE = HEADER +
                          "BATH,SOM,ENG,ST7464,374,164\n"
                          "BATHFORD,SOM,ENG,ST7966,379,166\n"
                          "BATHEASTON,SOM,ENG,ST7767,377,167\n";
// The prompt ends without a newline, so whatever the program prints next follows on the same line.
// Expected pieces therefore join straight onto this string.
const std::string NAME_PROMPT = "Please type the file name : ";
// Linux file systems commonly cap a name at 255 bytes. This one is legal itself, but has only 5
// bytes to spare for a suffix on a temporary name.
const std::string LONG_NAME = std::string(246, 'n') + ".dat";  // 250 bytes
// A name with an erase-screen sequence and a C1 control (CSI), and how a
// terminal is to be shown it.
const std::string HOSTILE = "x\x1b[2J\xc2\x9b";
// One '?' stands for each control byte, not for each character: ESC gives one, and the two bytes
// C2 9B of the UTF-8 control give two. The printable "[2J" stays, harmless without its ESC.
const std::string HOSTILE_SHOWN = "x?[2J??";
// A line of 2,000 bytes, given for ever: standard input reaches its bound
// on bytes long before its bound on names or rows.
const std::string ENDLESS_LONG_LINES =
    "yes \"$(head -c 2000 /dev/zero | tr '\\0' x)\" | ";

// The leading newline belongs to the question: input is piped and not echoed, so nothing else ends
// the line of NAME_PROMPT. Callers pass the name as it is shown, with '?' for controls, not the
// raw name.
std::string file_exists_question(const std::string& name) {
  return "\n" + name + ": file exists.\n" +
         "Please type a new name (ENTER to overwrite): ";
}

// Tests the two ends of a report, so one cut short fails for want of its closing rule; the middle
// is not compared. The size test must come before the subtraction, which is unsigned: a shorter
// text would wrap to a huge position and make compare throw.
bool is_whole_report(const std::string& text) {
  return text.rfind(expected::banner(), 0) == 0 &&
         text.size() >= expected::DISTANCE_RULE.size() &&
         text.compare(text.size() - expected::DISTANCE_RULE.size(),
                      expected::DISTANCE_RULE.size(),
                      expected::DISTANCE_RULE) == 0;
}

// Picks how the test starts a row: the tool directly, the program that RunSetup names by default,
// or /bin/sh with a command line. The shell is for rows that need a pipe to supply endless input.
enum class Runs { tool, program, shell };

// Rows are filled in by position, so a new field in the middle shifts every value after it in the
// table. err_starts stands last with a default, which lets rows that want an exact match leave it
// out.
struct Row {
  std::string what;
  Runs runs;
  // The tool's or the program's arguments, or a shell command line in
  // which TOOL stands for the tool.
  std::vector<std::string> args;
  std::string input;  // standard input; the program's answers follow the
                      // report of CENTRE's 3 miles for the program
  std::function<void(const TempDir&)> prepare;
  // When set, it must be below the size of the output for the row to mean anything: 100 falls
  // inside the 201 bytes that TABLE builds to.
  unsigned long file_size_limit = 0;  // bytes; 0 for none
  int status;
  std::string err;                      // all of standard error
  // Empty means that standard output must be empty for a tool or shell row, but for a program row
  // it means that only terminal safety is tested.
  std::vector<std::string> out_pieces;  // in standard output, in order
  // The list must be complete, with parish.dat, links and the row's own input files, since it is
  // compared for equality. Its order is free, as the test sorts it.
  std::vector<std::string> files;       // all the folder holds afterwards
  std::function<void(const TempDir&)> check;
  bool err_starts = false;  // `err` is only the start of standard error
};

void with_table(const TempDir& dir) { write_file(dir.file("t.csv"), TABLE); }

// Edits its own copy of the command until no TOOL is left. Each search starts again from the
// beginning, so the tool's path must not itself contain TOOL, or the loop would not end.
std::string with_tool(std::string command) {
  const std::string tool = VELMORAN_TOOL_BIN;
  for (size_t at; (at = command.find("TOOL")) != std::string::npos;) {
    command.replace(at, 4, tool);
  }
  return command;
}

std::vector<Row> rows() {
  // The answers shared by the program rows, ending with the choice that leads to the file name
  // prompt. A row adds the name, an empty line where an existing file is to be overwritten, then 4
  // and 0 to finish.
  const std::string report = surrounding::centre_within_3_miles().input + "2\n";
  return {
      {"build meets the file size limit",
       Runs::tool,
       {"build", "t.csv", "out.dat"},
       "",
       with_table,
       100,
       1,
       "out.dat: cannot write: File too large\n",
       {},
       {"parish.dat", "t.csv"},
       nullptr},
      {"build over an old file meets the file size limit",
       Runs::tool,
       {"build", "t.csv", "out.dat"},
       "",
       [](const TempDir& dir) {
         // The table is still needed here, as the old output is added to the usual input and does
         // not replace it.
         with_table(dir);
         write_file(dir.file("out.dat"), "old");
       },
       100,
       1,
       "out.dat: cannot write: File too large\n",
       {},
       {"out.dat", "parish.dat", "t.csv"},
       [](const TempDir& dir) {
         // The failed build must leave the earlier file's content as it was, not merely a file of
         // that name.
         EXPECT_EQ(read_file(dir.file("out.dat")), "old");
       }},
      {"build to a name of 250 bytes",
       Runs::tool,
       {"build", "t.csv", LONG_NAME},
       "",
       with_table,
       0,
       0,
       "",
       {"3 records written to " + LONG_NAME + "\n"},
       {LONG_NAME, "parish.dat", "t.csv"},
       [](const TempDir& dir) {
         // Three records of 67 bytes give 201, so the size alone shows that nothing is missing or
         // added.
         EXPECT_EQ(read_file(dir.file(LONG_NAME)).size(), 3u * 67);
       }},
      {"a report through a link to a name of 250 bytes",
       Runs::program,
       {},
       report + "rep.txt\n\n4\n0\n",
       [](const TempDir& dir) {
         // The link dangles: its target does not exist until the run makes it. The program must
         // still ask about rep.txt, because the link itself is there.
         ASSERT_EQ(symlink(LONG_NAME.c_str(), dir.file("rep.txt").c_str()), 0);
       },
       0,
       0,
       "",
       {NAME_PROMPT + file_exists_question("rep.txt") +
        "Writing to file rep.txt...Done.\n"},
       {LONG_NAME, "parish.dat", "rep.txt"},
       [](const TempDir& dir) {
         // Reading by the target's name shows that the report went through the link and did not
         // just replace it.
         EXPECT_TRUE(is_whole_report(read_file(dir.file(LONG_NAME))));
       }},
      {"find --names - given BATH for ever",
       Runs::shell,
       {"yes BATH | TOOL find --names -"},
       "",
       nullptr,
       0,
       1,
       "velmoran-gazetteer: --names standard input: more than 1000000 names\n",
       {},
       {"parish.dat"},
       nullptr},
      {"find --names - given long lines for ever",
       Runs::shell,
       {ENDLESS_LONG_LINES + "TOOL find --names -"},
       "",
       nullptr,
       0,
       1,
       "velmoran-gazetteer: --names standard input: more than 1000000000 "
       "bytes\n",
       {},
       {"parish.dat"},
       nullptr},
      {"build - given rows for ever",
       Runs::shell,
       {"(echo name,county,county2,map_ref,grid_x,grid_y; yes "
        "BATH,SOM,ENG,ST7464,374,164) | TOOL build - out.dat"},
       "",
       nullptr,
       0,
       1,
       "standard input: more than 1000000 rows after the header\n"
       "out.dat: not written (1 problem)\n",
       {},
       {"parish.dat"},
       nullptr},
      {"build - given long lines for ever",
       Runs::shell,
       {ENDLESS_LONG_LINES + "TOOL build - out.dat"},
       "",
       nullptr,
       0,
       1,
       "standard input: more than 1000000000 bytes\n"
       "out.dat: not written (1 problem)\n",
       {},
       {"parish.dat"},
       nullptr},
      {"check of a name with controls that does not exist",
       Runs::tool,
       {"check", HOSTILE + ".dat"},
       "",
       nullptr,
       0,
       1,
       HOSTILE_SHOWN + ".dat: cannot read: No such file or directory\n",
       {},
       {"parish.dat"},
       nullptr},
      {"check of a file with controls in its name",
       Runs::tool,
       {"check", HOSTILE + ".dat"},
       "",
       [](const TempDir& dir) {
         // The lower-case name is the one problem in the record, put there so that check has a
         // reason to print the file's name on standard output. The expected piece stops after
         // "Bath, leaving the rest of the name field unmatched.
         write_file(dir.file(HOSTILE + ".dat"),
                    record_line("Bath", "SOM", "ENG", "ST7464", 374, 164));
       },
       0,
       1,
       "",
       {HOSTILE_SHOWN + ".dat: record 0: lower-case letters in name \"Bath",
        "1 record, 1 problem\n"},
       {"parish.dat", HOSTILE + ".dat"},
       nullptr},
      {"build of a table with controls in its name and a bad row",
       Runs::tool,
       {"build", HOSTILE + ".csv", "out.dat"},
       "",
       [](const TempDir& dir) {
         // The first field is empty, which forces a message naming the table. The row stands right
         // under the header, hence the ":2:" after the shown name.
         write_file(dir.file(HOSTILE + ".csv"),
                    HEADER + ",SOM,ENG,ST7464,374,164\n");
       },
       0,
       1,
       HOSTILE_SHOWN + ".csv:2: empty name\nout.dat: not written (1 problem)\n",
       {},
       {"parish.dat", HOSTILE + ".csv"},
       nullptr},
      {"build to a name with controls",
       Runs::tool,
       {"build", "t.csv", HOSTILE + ".dat"},
       "",
       with_table,
       0,
       0,
       "",
       {"3 records written to " + HOSTILE_SHOWN + ".dat\n"},
       {"parish.dat", "t.csv", HOSTILE + ".dat"},
       nullptr},
      {"build from standard input to a name with controls in a missing folder",
       Runs::tool,
       {"build", "-", "no" + HOSTILE + "/out.dat"},
       TABLE,
       nullptr,
       0,
       1,
       "no" + HOSTILE_SHOWN +
           "/out.dat: cannot write: No such file or directory\n",
       {},
       {"parish.dat"},
       nullptr},
      {"find in a gazetteer with controls in its name that does not exist",
       Runs::tool,
       {"find", "BATH", "--file", HOSTILE + ".dat"},
       "",
       nullptr,
       0,
       1,
       "velmoran-gazetteer: " + HOSTILE_SHOWN +
           ".dat: cannot open the gazetteer: No such file or directory\n",
       {},
       {"parish.dat"},
       nullptr},
      {"a report named with controls",
       Runs::program,
       {},
       report + HOSTILE + ".txt\n4\n0\n",
       nullptr,
       0,
       0,
       "",
       {NAME_PROMPT + "Writing to file " + HOSTILE_SHOWN + ".txt...Done.\n"},
       {"parish.dat", HOSTILE + ".txt"},
       [](const TempDir& dir) {
         EXPECT_TRUE(is_whole_report(read_file(dir.file(HOSTILE + ".txt"))));
       }},
      {"a report over a file named with controls",
       Runs::program,
       {},
       report + HOSTILE + ".txt\n\n4\n0\n",
       [](const TempDir& dir) {
         // An existing file makes the program print the name twice, in the question and in the
         // line that reports the writing, and both must show it with '?'.
         write_file(dir.file(HOSTILE + ".txt"), "old");
       },
       0,
       0,
       "",
       {NAME_PROMPT + file_exists_question(HOSTILE_SHOWN + ".txt") +
        "Writing to file " + HOSTILE_SHOWN + ".txt...Done.\n"},
       {"parish.dat", HOSTILE + ".txt"},
       nullptr},
      {"a report in a missing folder named with controls",
       Runs::program,
       {},
       report + "no" + HOSTILE + "/r.txt\n4\n0\n",
       nullptr,
       0,
       0,
       "Cannot open file 'no" + HOSTILE_SHOWN + "/r.txt'.\n",
       {NAME_PROMPT + expected::OUTPUT_MENU},
       {"parish.dat"},
       nullptr},
      {"a report to a device",
       Runs::program,
       {},
       report + "/dev/null\n\n4\n0\n",
       nullptr,
       0,
       0,
       "Cannot open file '/dev/null': it is not a regular file.\n",
       {NAME_PROMPT + file_exists_question("/dev/null") +
        expected::OUTPUT_MENU},
       {"parish.dat"},
       nullptr},
      {"a report through a link to a device",
       Runs::program,
       {},
       report + "null.txt\n\n4\n0\n",
       [](const TempDir& dir) {
         // The name typed is an ordinary one, so only looking at what the link leads to reveals
         // the device. The message still gives the link's name.
         ASSERT_EQ(symlink("/dev/null", dir.file("null.txt").c_str()), 0);
       },
       0,
       0,
       "Cannot open file 'null.txt': it is not a regular file.\n",
       {NAME_PROMPT + file_exists_question("null.txt") + expected::OUTPUT_MENU},
       {"null.txt", "parish.dat"},
       nullptr},
      {"an unknown argument with controls",
       Runs::program,
       {HOSTILE},
       "",
       nullptr,
       0,
       2,
       "velmoran: unknown argument '" + HOSTILE_SHOWN + "'\n",
       {},
       {"parish.dat"},
       nullptr,
       true},
  };
}

// Each row runs in a new folder, so files left by one cannot hide or cause a failure in another.
// The EXPECT checks carry on after a failure, and the trace names the row it came from.
TEST(HostileFiles, EachRunSaysWhatItShouldAndLeavesNoTemporaryFile) {
  for (const Row& row : rows()) {
    SCOPED_TRACE(row.what);
    TempDir dir;
    // Present for every row and before prepare runs, which is why parish.dat appears in every list
    // of files.
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
    if (row.prepare) row.prepare(dir);
    RunSetup setup;
    if (row.runs == Runs::tool) setup.program = VELMORAN_TOOL_BIN;
    if (row.runs == Runs::shell) {
      setup.program = "/bin/sh";
      // The whole command line goes to the shell as one argument, so only args[0] counts in a
      // shell row.
      setup.args = {"-c", with_tool(row.args[0])};
    } else {
      // No shell comes between here, so control bytes in a name need no quoting.
      setup.args = row.args;
    }
    // RLIMIT_FSIZE caps the size of a file that the process writes. The limit goes to the run
    // alone, so the test's own files are not held to it.
    if (row.file_size_limit > 0) {
      setup.limits = {{RLIMIT_FSIZE, row.file_size_limit}};
    }
    RunResult r = run_program(dir.path, row.input, setup);
    // Passing the size limit raises SIGXFSZ, which by default ends the process. A run ended that
    // way would have no chance to give its message or tidy up, so it is told apart from a plain
    // failing status.
    EXPECT_EQ(r.term_signal, 0);
    EXPECT_EQ(r.status, row.status) << r.err;
    if (row.err_starts) {
      EXPECT_EQ(r.err.rfind(row.err, 0), 0u) << r.err;
    } else {
      EXPECT_EQ(r.err, row.err);
    }
    // Searching from the end of the last match enforces the order: in the row with "Bath", the
    // count of problems must come after the line about record 0. A missing piece leaves the
    // position alone, so the later ones are still looked for.
    size_t at = 0;
    for (const std::string& piece : row.out_pieces) {
      size_t found = r.out.find(piece, at);
      EXPECT_NE(found, std::string::npos) << piece << "\nin\n" << r.out;
      if (found != std::string::npos) at = found + piece.size();
    }
    if (row.runs != Runs::program && row.out_pieces.empty()) {
      EXPECT_EQ(r.out, "");
    }
    // The program's pause erases itself with a CR.
    EXPECT_TRUE(safe_for_a_terminal(r.out, "\r")) << r.out;
    // Standard error gets no exception for CR, unlike standard output.
    EXPECT_TRUE(safe_for_a_terminal(r.err)) << r.err;
    // The row is const, so a copy is sorted. Comparing the full list is what catches a temporary
    // file, whatever its name.
    std::vector<std::string> files = row.files;
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files_in(dir.path), files);
    if (row.check) row.check(dir);
  }
}

// Another user's link in a sticky folder that anyone may write, leading to
// a folder of theirs, in the middle of the path that a writer is given:
// neither the tool's build nor the program's report goes through it,
// wherever on the path it stands and however the path comes to it (through
// "..", through a link of this user's); this user's own link there is
// followed.
TEST(HostileFiles, AnotherUsersLinkAlongThePathIsNotFollowed) {
  // Giving a link or a folder to another user takes root's rights, so without them the test is
  // skipped, not failed.
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to plant another user's link";
  }
  struct Case {
    std::string path;
    std::string link;   // as the refusal names it
    std::string lands;  // where the file goes when the link is followed
  };
  // The refusal keeps the path as it was typed up to the link, as in a/../s/d. For mine/out.txt it
  // names s/d instead, the link that mine leads to, since mine belongs to this user and is not the
  // one refused.
  const Case cases[] = {
      {"s/d/out.txt", "s/d", "theirs/out.txt"},
      {"s/d/deeper/out.txt", "s/d", "theirs/deeper/out.txt"},
      {"a/../s/d/out.txt", "a/../s/d", "theirs/out.txt"},
      {"mine/out.txt", "s/d", "theirs/out.txt"},
  };
  const LinkOwners owners = link_owners();
  // The same paths run with both owners. The second pass shows that the refusal depends on who
  // owns the link, and that the paths do work when it is followed.
  for (unsigned owner : {owners.other, owners.self}) {
    for (const Case& c : cases) {
      for (bool tool : {true, false}) {
        SCOPED_TRACE(c.path + (tool ? " by the tool" : " by the program") +
                     (owner == owners.self ? ", this user's link" : ""));
        TempDir dir;
        write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
        write_file(dir.file("t.csv"), TABLE);
        // The folder a stays empty, but it must exist for a/.. to resolve.
        ASSERT_EQ(mkdir(dir.file("a").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(dir.file("theirs").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(dir.file("theirs/deeper").c_str(), 0755), 0);
        for (const char* folder : {"theirs", "theirs/deeper"}) {
          // The target folders belong to the other user in both passes, so the link's owner is the
          // only difference between them. A group of -1 leaves the group unchanged.
          ASSERT_EQ(chown(dir.file(folder).c_str(), owners.other,
                          static_cast<gid_t>(-1)),
                    0);
        }
        // The target is read from inside s, so ../theirs is the folder made above.
        plant_link(dir.file("s"), "d", "../theirs", owner);
        // This link is made by the running user, and its target s/d is itself a link. A writer
        // that looked only at the names typed in mine/out.txt would miss the other user's link.
        ASSERT_EQ(symlink("s/d", dir.file("mine").c_str()), 0);
        RunResult r;
        if (tool) {
          r = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                          {"build", "t.csv", c.path});
        } else {
          // No empty line follows the name, as the output file does not exist yet and there is no
          // question to answer.
          r = run_program(dir.path, surrounding::centre_within_3_miles().input +
                                        "2\n" + c.path + "\n4\n0\n");
        }
        EXPECT_EQ(r.term_signal, 0);
        if (owner == owners.self) {
          EXPECT_EQ(r.status, 0);
          EXPECT_EQ(r.err, "");
          // Read from where the link leads, not by the path given, so the test sees where the
          // bytes really landed.
          const std::string written = read_file(dir.file(c.lands));
          if (tool) {
            EXPECT_EQ(written.size(), 3u * 67);
          } else {
            EXPECT_TRUE(is_whole_report(written));
          }
        } else if (tool) {
          // The tool ends with status 1 on a refusal, while the program reports it, takes the
          // remaining answers and ends with 0. The two word their messages differently, so each is
          // matched in full.
          EXPECT_EQ(r.status, 1);
          EXPECT_EQ(r.err, c.path + ": not written: the symbolic link " +
                               c.link +
                               " is another user's, in a sticky folder that "
                               "anyone may write\n");
        } else {
          EXPECT_EQ(r.status, 0);
          EXPECT_EQ(r.err, "Cannot follow link '" + c.link +
                               "': it is another user's, in a sticky folder "
                               "that anyone may write.\n");
        }
        // Only one of the two folders can gain out.txt, and only in the pass that follows the
        // link. Listing both shows that a refused run left nothing behind there, not even a
        // temporary file.
        const bool in_deeper = c.lands == "theirs/deeper/out.txt";
        const bool followed = owner == owners.self;
        EXPECT_EQ(files_in(dir.file("theirs")),
                  followed && !in_deeper
                      ? (std::vector<std::string>{"deeper", "out.txt"})
                      : std::vector<std::string>{"deeper"});
        EXPECT_EQ(files_in(dir.file("theirs/deeper")),
                  followed && in_deeper ? std::vector<std::string>{"out.txt"}
                                        : std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
