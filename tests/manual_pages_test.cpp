// The manual pages: formatted without a warning, and every message of the
// tool's MESSAGES section whole on a line of an 80-column terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The commands below put this path between single quotes, so spaces in it reach groff intact.
const std::string MAN = std::string(VELMORAN_SOURCE_DIR) + "/man/";

bool have_groff() {
  return std::system("command -v groff >/dev/null 2>&1") == 0;
}

// Runs `command` and returns what it writes on standard output and standard
// error, and its status in `status`.
std::string output_of(const std::string& command, int* status) {
  std::string text;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  // With no pipe `status` keeps the caller's value, which is why both tests start it at -1: their
  // check for 0 then fails.
  if (pipe == nullptr) return text;
  char chunk[4096];
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    text.append(chunk, n);
  }
  *status = pclose(pipe);
  // `status` is the wait status from pclose, not a bare exit code; 0 still means a normal exit
  // with 0.
  return text;
}

TEST(ManualPages, FormatWithoutWarnings) {
  if (!have_groff()) GTEST_SKIP() << "groff is not installed";
  for (const char* page :
       {"velmoran.1", "velmoran-gazetteer.1", "velmoran-web.1"}) {
    int status = -1;
    // -z drops the formatted page and -ww turns on all warnings, so any text that comes back is a
    // diagnostic.
    std::string said =
        output_of("groff -ww -z -man '" + MAN + page + "'", &status);
    EXPECT_EQ(status, 0) << page;
    EXPECT_EQ(said, "") << page;
  }
}

TEST(ManualPages, EachMessageOfTheToolIsWholeOnALine) {
  if (!have_groff()) GTEST_SKIP() << "groff is not installed";
  int status = -1;
  // -P-cbu keeps escape sequences and overstriking for bold and underline out of the text, which
  // would break the plain comparisons below.
  std::string page = output_of(
      "groff -man -Tascii -P-cbu -rLL=78n '" + MAN + "velmoran-gazetteer.1'",
      &status);
  ASSERT_EQ(status, 0) << page;
  std::vector<std::string> lines;
  std::istringstream in(page);
  for (std::string line; std::getline(in, line);) {
    // Indentation is dropped so that only the words count; a blank line needs its own case because
    // substr throws on npos.
    size_t first = line.find_first_not_of(' ');
    lines.push_back(first == std::string::npos ? "" : line.substr(first));
  }
  const char* const messages[] = {
      "n bytes left over: ...",
      "name \"X\" is out of order after \"Y\" ...",
      "lower-case letters in name \"X\" ...",
      "grid_x has no digits (position unknown)",
      "grid_y has no digits (position unknown)",
      "grid_x and grid_y have no digits (position unknown)",
      "NUL byte in field",
      "control byte 0xHH in field",
      "grid_x is given and grid_y is empty (...)",
      "no rows after the header line",
      "FILE:LINE: warning: the same record as line M",
      "OUT: not written: it is not a regular file",
      "velmoran-gazetteer: cannot write standard output: reason",
  };
  for (const char* message : messages) {
    // The whole line must match: a message that is wrapped or shares its line counts 0, and a
    // repeated one counts 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), message), 1) << message;
  }
}

}  // namespace
