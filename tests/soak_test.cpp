// Random sessions: the program is run many times with random but meaningful
// answers and random junk, on small gazetteers that are sorted, unsorted,
// damaged, empty or missing, and each run is checked for what must always
// hold: it ends by itself with status 0 or 255, the sanitizers report
// nothing, the data files are unchanged, no file appears but a report whose
// name was typed, and "Done." is said only of a report that is whole on disk.
//
// VELMORAN_SOAK_SESSIONS (default 2000) and VELMORAN_SOAK_SECONDS (default
// 60) bound the run; VELMORAN_SOAK_SEED (default 1) makes it repeatable.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "expected_texts.h"
#include "harness.h"

namespace {

// Each session is derived from one seed: it selects a fixture and whether the Chapman list exists,
// and SessionWriter turns it into the whole input before the program starts. run_session then lays
// the files out in a fresh folder, runs the program once and compares output, exit and folder with
// what it put there. It returns its findings as text, so the test body can spread sessions over
// threads that share two counters, a deadline and a locked list of failures, and assert after they
// have joined.
const std::vector<std::string> NAMES = {
    "ABBEY DORE", "ABBOTSLEY", "ALPHA",     "ASHBY",     "ASHBY PARVA",
    "BRAVO",      "CENTRE",    "DELTA",     "ECHO",      "NEWTON",
    "NEWTON 01",  "NEWTON 02", "NEWTON 03", "NEWTON 04", "NEWTON 05",
    "NEWTON 06",  "NEWTON 07", "NEWTON 08", "NEWTON 09", "NEWTON 10",
    "NEWTON 11",  "NEWTON 12", "NEWTON 13", "NEWTON 14", "NEWTON 15",
    "NEWTON 16",  "NEWTON 17", "NEWTON 18", "NEWTON 19", "NEWTON 20",
    "NEWTON 21",  "NEWTON 22", "SMITHFIELD"};

// The names that a session may give its report; "sub" is a directory of the
// session, "missing" is not.
const std::vector<std::string> REPORT_NAMES = {
    "r1.txt",      "r2.txt",     "old.txt",       "parish.dat",
    "chapman.txt", "sub/r3.txt", "missing/x.txt", "",
    "/dev/null",   "sub",        "./r1.txt",      "R1.TXT"};

// Unset and empty both give the fallback. Text that is not a number becomes 0 through atol, so a
// mistyped session count runs no session and the check on the number run fails.
long env_number(const char* name, long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atol(text) : fallback;
}

// Takes NAMES in its own order, so that list must stay in ascending order for this fixture to be
// sorted. Each record must come out 67 bytes long, because the other two gazetteers are cut and
// damaged at multiples of 67.
std::string sorted_gazetteer() {
  std::string content;
  for (size_t i = 0; i < NAMES.size(); ++i) {
    content += record_line(NAMES[i], "AAA", "BBB", "TQ0000",
                           100 + static_cast<int>(i % 9),
                           200 + static_cast<int>(i % 5));
  }
  return content;
}

std::string unsorted_gazetteer() {
  std::string sorted = sorted_gazetteer();
  std::string content;
  // Every third record first, then the rest: out of order throughout.
  for (size_t k = 0; k < 3; ++k) {
    // With 33 names this takes records 0, 3, ... 30, then 1, 4, ... 31, then 2, 5, ... 32.
    for (size_t i = k; i < NAMES.size(); i += 3) {
      content += sorted.substr(i * 67, 67);
    }
  }
  return content;
}

std::string damaged_gazetteer() {
  std::string content = sorted_gazetteer();
  // The edits down to the erase keep the length, so the offsets of later records still hold. The
  // erase must follow them: it moves everything after it one byte forward, and record 13 then
  // starts at 13 * 67 - 1.
  content[5 * 67 + 2] = '\0';  // a NUL in a name
  content[7 * 67 + 46] = '\xff';
  content.replace(8 * 67 + 57, 8, "        ");  // blank coordinates
  content.replace(9 * 67 + 57, 4, "-999");
  content.replace(10 * 67 + 57, 4, "x1y2");
  content.erase(12 * 67 + 65, 1);  // a record one byte short from here on
  content += "CUT SHORT";
  return content;
}

struct Fixture {
  const char* what;
  // When false no parish.dat is written and the text is ignored, which keeps a missing file apart
  // from an empty one.
  bool has_gazetteer;
  std::string gazetteer;
};

const std::vector<Fixture>& fixtures() {
  // Built once, on the first call; the language makes that initialisation safe when several
  // workers arrive together, and afterwards they just read it.
  static const std::vector<Fixture> all = {
      {"sorted", true, sorted_gazetteer()},
      {"unsorted", true, unsorted_gazetteer()},
      {"damaged", true, damaged_gazetteer()},
      {"empty", true, ""},
      {"missing", false, ""},
  };
  return all;
}

const std::string CHAPMAN =
    "BDF Bedfordshire\r\nBRK Berkshire\r\n" + std::string(150, 'C') + "\r\n";

// Builds the answers of one session.
class SessionWriter {
 public:
  explicit SessionWriter(uint64_t seed) : random_(seed) {}

  std::string write() {
    // Half of the sessions get no closing "0", so that running out of input is exercised as a way
    // to end too. The text gathers in input_, so a writer serves for one call.
    int episodes = pick(1, 6);
    for (int e = 0; e < episodes; ++e) episode();
    if (chance(50)) line("0");
    return input_;
  }

 private:
  // Every choice draws from this one generator, so adding, removing or reordering a draw changes
  // the rest of the session for a given seed.
  std::mt19937_64 random_;
  std::string input_;

  int pick(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random_);
  }
  bool chance(int percent) { return pick(1, 100) <= percent; }
  template <typename T>
  const T& one_of(const std::vector<T>& items) {
    return items[static_cast<size_t>(
        pick(0, static_cast<int>(items.size()) - 1))];
  }

  void line(const std::string& text) {
    // A junk line comes in addition to the answer, so the answers after it may meet a different
    // prompt from the one they were meant for.
    if (chance(5)) junk_line();
    input_ += text + (chance(10) ? "\r\n" : "\n");
  }

  void junk_line() {
    std::string text;
    // The lengths 98, 99 and 100 lie around the 99 characters that typed_names allows for a name.
    int length = one_of(std::vector<int>{0, 1, 5, 98, 99, 100, 150});
    for (int i = 0; i < length; ++i) {
      char c = static_cast<char>(pick(0, 255));
      // A newline inside would split the junk into two lines and spoil the chosen length.
      if (c == '\n') c = ' ';
      text += c;
    }
    input_ += text + "\n";
  }

  std::string name() {
    std::string n = one_of(NAMES);
    int kind = pick(0, 9);
    if (kind == 0) n = n.substr(0, static_cast<size_t>(pick(1, 4)));
    // Dropping up to three characters stays in range because the shortest name, "ECHO", has four;
    // substr throws when the start lies past the end.
    if (kind == 1) n = n.substr(static_cast<size_t>(pick(0, 3)));
    if (kind == 2) {
      std::transform(n.begin(), n.end(), n.begin(), [](char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      });
    }
    if (kind == 3) n = std::string(static_cast<size_t>(pick(99, 150)), 'N');
    // Kinds 5 to 9 change nothing, so about half of the names go in exactly as listed.
    if (kind == 4) n = "";
    return n;
  }

  std::string distance() {
    return one_of(std::vector<std::string>{
        "0", "1", "2.5", "3", "10", "100", "1e4", "-1", "", "abc", "inf", "nan",
        "1e999", "1.5e308", " 5", "5 miles"});
  }

  std::string menu_choice(int high) {
    if (chance(85)) return std::to_string(pick(0, high));
    // 4294967297 is 2^32 + 1, which would turn into choice 1 if it were cut to 32 bits.
    return one_of(std::vector<std::string>{"9", "-1", "", "x", " 2", "+1",
                                           "4294967297", "3.7"});
  }

  void search() {
    line(menu_choice(4));
    line(name());
    // The writer does not see the program's output, so these extra answers are sent blindly and
    // fall to a later prompt if none asks for them.
    if (chance(30)) line(one_of(std::vector<std::string>{"", "0", "1", "2"}));
    if (chance(20)) line(one_of(std::vector<std::string>{"NEWTON", "0", ""}));
  }

  void keys(int most) {
    for (int i = pick(0, most); i > 0; --i) {
      line(one_of(std::vector<std::string>{"", "q", "c", "s", "x"}));
    }
  }

  void episode() {
    switch (pick(1, 4)) {
      case 1:  // surrounding parishes, then the output menu
        line("1");
        search();
        line(distance());
        keys(3);
        for (int i = pick(0, 3); i > 0; --i) {
          std::string choice = menu_choice(4);
          line(choice);
          // The follow-up answers depend on the exact text, so " 2" or "+1" is sent without any.
          if (choice == "1") keys(2);
          if (choice == "2") {
            line(one_of(REPORT_NAMES));
            if (chance(50)) line(chance(50) ? "" : one_of(REPORT_NAMES));
          }
          if (choice == "3") {
            line(menu_choice(3));
            line("4");
          }
        }
        line("4");
        break;
      case 2:  // the distance between two parishes
        line("2");
        search();
        line(name());
        keys(2);
        break;
      case 3:  // the configuration menu
        line("3");
        for (int i = pick(0, 3); i > 0; --i) line(menu_choice(4));
        line("4");
        break;
      case 4:  // the Chapman list
        line("4");
        keys(2);
        break;
    }
  }
};

// Every entry under `dir` (one level of subdirectories), by relative path.
std::set<std::string> tree(const std::string& dir) {
  std::set<std::string> paths;
  std::vector<std::string> pending = {""};
  while (!pending.empty()) {
    std::string rel = pending.back();
    pending.pop_back();
    DIR* d = opendir((dir + "/" + rel).c_str());
    if (d == nullptr) continue;
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      std::string path = rel.empty() ? n : rel + "/" + n;
      paths.insert(path);
      struct stat st;
      // Just the entries of the top folder are queued, which limits the walk to one level; lstat
      // keeps a symbolic link to a directory from being followed.
      if (rel.empty() && lstat((dir + "/" + path).c_str(), &st) == 0 &&
          S_ISDIR(st.st_mode)) {
        pending.push_back(path);
      }
    }
    closedir(d);
  }
  return paths;
}

// Makes a typed "./r1.txt" equal to the "r1.txt" that tree lists.
std::string without_dot_slash(std::string path) {
  while (path.rfind("./", 0) == 0) path.erase(0, 2);
  return path;
}

// The lines of the input as the program may take them as names: whole, or
// their first 99 or 51 characters, a CR at the end dropped.
std::set<std::string> typed_names(const std::string& input) {
  std::set<std::string> names;
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    std::string l = input.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    // A line of 150 characters gives three names; for one of at most 51 they coincide and the set
    // keeps one.
    for (size_t keep : {l.size(), size_t{99}, size_t{51}}) {
      // A name ends at a zero byte typed in it.
      std::string n = l.substr(0, keep);
      names.insert(without_dot_slash(n.substr(0, n.find('\0'))));
    }
    start = end + 1;
  }
  return names;
}

bool is_whole_report(const std::string& text) {
  const std::string& end = expected::DISTANCE_RULE;
  // The size test comes before the subtraction, which would wrap around for a text shorter than
  // the rule.
  return text.rfind(expected::banner(), 0) == 0 && text.size() > end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string printable(const std::string& text) {
  std::string shown;
  for (char byte : text) {
    // Without the cast a byte such as 0xff could be negative and print as ffffffff, which code has
    // no room for. The backslash is escaped as well, so "\n" in the result stands for a real
    // newline.
    unsigned char c = static_cast<unsigned char>(byte);
    if (c == '\n') {
      shown += "\\n";
    } else if (c < 32 || c >= 127 || c == '\\') {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", c);
      shown += code;
    } else {
      shown += byte;
    }
  }
  return shown;
}

// Runs one session; returns what went wrong, empty when nothing did.
std::string run_session(uint64_t seed) {
  // A second generator, so that the choice of files takes no draws from the answers; the session
  // seed alone still fixes both.
  std::mt19937_64 choose(seed ^ 0x5bd1e995u);
  const Fixture& fixture =
      fixtures()[static_cast<size_t>(choose() % fixtures().size())];
  bool has_chapman = choose() % 4 != 0;
  std::string input = SessionWriter(seed).write();

  TempDir dir;
  if (fixture.has_gazetteer) {
    write_file(dir.file("parish.dat"), fixture.gazetteer);
  }
  if (has_chapman) write_file(dir.file("chapman.txt"), CHAPMAN);
  write_file(dir.file("old.txt"), "kept\n");
  mkdir(dir.file("sub").c_str(), 0700);
  // Must be taken after the set-up and before the run, since whatever is missing from it counts as
  // created by the program.
  std::set<std::string> before = tree(dir.path);

  RunSetup setup;
  setup.timeout_ms = 20000;
  RunResult r = run_program(dir.path, input, setup);

  std::string problems;
  auto fail = [&](const std::string& what) { problems += "  " + what + "\n"; };
  if (r.term_signal != 0) {
    fail("ended by signal " + std::to_string(r.term_signal));
  } else if (r.status != 0 && r.status != 255) {
    fail("exit status " + std::to_string(r.status));
  }
  // Looked for whatever the status is, because a sanitizer can print a runtime error and let the
  // program go on to a normal exit.
  for (const char* report : {"Sanitizer", "runtime error", "(killed"}) {
    if (r.err.find(report) != std::string::npos) fail("stderr: " + r.err);
  }
  // Both data file names are in REPORT_NAMES, so sessions do try to write a report over them.
  if (fixture.has_gazetteer) {
    if (read_file(dir.file("parish.dat")) != fixture.gazetteer) {
      fail("parish.dat changed");
    }
  }
  // A missing data file may become a report of that name like any other.
  if (has_chapman && read_file(dir.file("chapman.txt")) != CHAPMAN) {
    fail("chapman.txt changed");
  }
  std::set<std::string> typed = typed_names(input);
  for (const std::string& path : tree(dir.path)) {
    // Any input line allows a file of its name, even if it was typed at another prompt.
    if (before.count(path) == 0 && typed.count(path) == 0) {
      fail("file created: " + printable(path));
    }
  }
  // The last word on each report name.
  std::map<std::string, bool> done;
  const std::string writing = "Writing to file ";
  for (size_t at = r.out.find(writing); at != std::string::npos;
       at = r.out.find(writing, at + 1)) {
    size_t name_start = at + writing.size();
    size_t dots = r.out.find("...", name_start);
    if (dots == std::string::npos) break;
    std::string name = r.out.substr(name_start, dots - name_start);
    // Later attempts overwrite earlier ones: "Done." for r1.txt followed by a failure leaves
    // false, and the file is not examined. The 9 is the length of "...Done." with its newline.
    done[name] = r.out.compare(dots, 9, "...Done.\n") == 0;
  }
  for (const auto& [name, said_done] : done) {
    if (!said_done) continue;
    // An absolute name such as /dev/null is used as it stands. It exists but is not a regular
    // file, so its content is not checked.
    std::string path = name.rfind('/', 0) == 0 ? name : dir.file(name);
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
      fail("Done. for a report that is not there: " + printable(name));
    } else if (S_ISREG(st.st_mode) && !is_whole_report(read_file(path))) {
      fail("Done. for a report that is not whole: " + printable(name));
    }
  }
  if (problems.empty()) return "";
  return "session seed " + std::to_string(seed) + " on the " + fixture.what +
         " gazetteer" + (has_chapman ? "" : " without chapman.txt") +
         "\n  input: " + printable(input) + "\n" + problems;
}

TEST(Soak, RandomSessionsKeepWhatMustAlwaysHold) {
  const long sessions = env_number("VELMORAN_SOAK_SESSIONS", 2000);
  const long seconds = env_number("VELMORAN_SOAK_SECONDS", 60);
  const uint64_t seed =
      static_cast<uint64_t>(env_number("VELMORAN_SOAK_SEED", 1));
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::atomic<long> next{0};
  std::atomic<long> ran{0};
  std::mutex failures_lock;
  std::vector<std::string> failures;
  auto worker = [&] {
    for (;;) {
      long index = next++;
      // The deadline is looked at between sessions, so one that has started runs to its end.
      if (index >= sessions || std::chrono::steady_clock::now() > deadline) {
        return;
      }
      // Base seed 1 and index 7 give session seed 1000010. To repeat a reported session, use the
      // same base seed with a session count above its index.
      std::string problem =
          run_session(seed * 1000003u + static_cast<uint64_t>(index));
      ++ran;
      if (!problem.empty()) {
        std::lock_guard<std::mutex> hold(failures_lock);
        failures.push_back(problem);
      }
    }
  };
  // hardware_concurrency may return 0 when the number is unknown; the result is then 1, and 64
  // processors give 8.
  unsigned threads =
      std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  std::printf("soak: %ld sessions, seed %llu\n", ran.load(),
              static_cast<unsigned long long>(seed));
  // Without this, a run with no sessions would pass with nothing checked.
  EXPECT_GT(ran.load(), 0);
  std::string report;
  // Failures stand in the order they finished, not by index; ten at most are shown.
  for (size_t i = 0; i < failures.size() && i < 10; ++i) report += failures[i];
  EXPECT_TRUE(failures.empty())
      << failures.size() << " of " << ran.load() << " sessions failed (seed "
      << seed << "); the first of them:\n"
      << report;
}

}  // namespace
