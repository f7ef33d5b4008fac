// The bash completion of velmoran-gazetteer, installed as a user installs
// it and loaded in bash with bash-completion: the commands, each command's
// options, the format names and the county codes it offers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "answers/output_format.h"
#include "harness.h"

namespace {

const char* const BASH_COMPLETION =
    "/usr/share/bash-completion/bash_completion";

using Words = std::vector<std::string>;

// The words separated by ", " in `list`.
Words split_list(const std::string& list) {
  Words words;
  std::string word;
  std::istringstream in(list);
  while (std::getline(in, word, ',')) {
    words.push_back(word.substr(word.find_first_not_of(' ')));
  }
  return words;
}

// A shell word in single quotes.
std::string quoted_word(const std::string& word) {
  std::string out = "'";
  for (char c : word)
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Installed {
  TempDir prefix;
  bool done = false;
  Installed() { done = install_build(prefix.path); }
  std::string tool() const { return prefix.path + "/bin/velmoran-gazetteer"; }
  std::string completion() const {
    return prefix.path +
           "/share/bash-completion/completions/velmoran-gazetteer";
  }
};

// What the completion offers, sorted (one that offers nothing ends with a
// status that is not 0, as compgen does, so printf runs after it anyway), for
// the command line `words` typed in `dir` with the cursor at the end of the
// last word (the tool's own path stands for its name, as a user types it).
Words completed(const Installed& installed, const std::string& dir,
                const Words& words) {
  std::string line = quoted_word(installed.tool());
  for (const std::string& w : words) line += " " + quoted_word(w);
  std::string script =
      // A completion that does not load ends the script with status 3.
      std::string("{ source ") + BASH_COMPLETION + " && source " +
      quoted_word(installed.completion()) +
      " && declare -F _velmoran_gazetteer >/dev/null; } || exit 3;" +
      " COMP_WORDS=(" + line + ")" +
      " && COMP_CWORD=$((${#COMP_WORDS[@]} - 1))" +
      " && COMP_LINE=\"${COMP_WORDS[*]}\"" + " && COMP_POINT=${#COMP_LINE}" +
      " && _velmoran_gazetteer velmoran-gazetteer;" +
      " printf '%s\\n' \"${COMPREPLY[@]}\"";
  RunResult r = run_program(dir, "", "/bin/bash", {"-c", script});
  EXPECT_EQ(r.status, 0) << r.err;
  Words offered;
  std::istringstream in(r.out);
  for (std::string word; std::getline(in, word);) {
    if (!word.empty()) offered.push_back(word);
  }
  std::sort(offered.begin(), offered.end());
  return offered;
}

class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat info {};
    if (stat(BASH_COMPLETION, &info) != 0) {
      GTEST_SKIP() << "bash-completion is not installed (Debian's "
                      "bash-completion): the completion is not tried";
    }
  }
};

TEST_F(Completion, OffersCommandsOptionsFormatsAndFiles) {
  Installed installed;
  ASSERT_TRUE(installed.done);
  TempDir dir;
  write_file(dir.file("places.csv"), "name\n");
  write_file(dir.file("parish.dat"), "");
  write_file(dir.file("notes.txt"), "");
  write_file(dir.file("tree.ged"), "");
  write_file(dir.file("trees.txt"), "");
  Words formats = split_list(output_format_names());
  std::sort(formats.begin(), formats.end());
  struct Case {
    Words typed;
    Words offered;
  };
  const Case cases[] = {
      {{""},
       {"--help", "--version", "build", "check", "distance", "find", "near",
        "neighbours", "places"}},
      {{"n"}, {"near", "neighbours"}},
      {{"pl"}, {"places"}},
      {{"places", "--f"}, {"--file", "--format"}},
      {{"places", "--o"}, {"--output"}},
      {{"places", "--format", "g"}, {"gedcom", "geojson", "geojsonseq"}},
      {{"find", "--format", "g"}, {"geojson", "geojsonseq"}},
      {{"places", "tr"}, {"tree.ged"}},
      {{"find", "--na"}, {"--names"}},
      {{"find", "--so"}, {"--soundex"}},  // --sorted is near's
      {{"near", "--a"}, {"--at"}},
      {{"near", "--s"}, {"--sorted", "--soundex", "--start", "--substring"}},
      {{"distance", "--p"}, {"--pick"}},
      {{"find", "--p"}, {}},  // find has no --pick
      {{"find", "--format", ""}, formats},
      {{"near", "BATH", "5", "--format", "GEO"}, {"geojson", "geojsonseq"}},
      {{"build", "pl"}, {"places.csv"}},
      {{"check", ""}, {"parish.dat"}},
      {{"build", "places.csv", "pa"}, {"parish.dat"}},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& w : c.typed) shown += w + " ";
    SCOPED_TRACE(shown);
    Words wanted = c.offered;
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(completed(installed, dir.path, c.typed), wanted);
  }
}

// County codes come from the chapman-codes.tsv beside the gazetteer of
// --file, or of the current folder, else from the installed sample; in any
// case typed.
TEST_F(Completion, OffersTheCountyCodesOfTheGazetteersCodeList) {
  Installed installed;
  ASSERT_TRUE(installed.done);
  TempDir dir;
  mkdir(dir.file("own").c_str(), 0755);
  write_file(dir.file("own/chapman-codes.tsv"),
             "code\tname\nAAA\tFirst\nAAB\tSecond\n");
  struct Case {
    Words typed;
    Words offered;
  };
  const Case cases[] = {
      {{"near", "ACTON", "5", "--county", "SO"}, {"SOM"}},
      {{"near", "ACTON", "5", "--county", "ca"}, {"CAE", "CAI", "CAM"}},
      {{"find", "--file", "own/parish.dat", "ASH", "--county", "A"},
       {"AAA", "AAB"}},
      {{"find", "--file", "own/parish.dat", "ASH", "--county", "SO"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.back());
    EXPECT_EQ(completed(installed, dir.path, c.typed), c.offered);
  }
  // A code list in the current folder serves its parish.dat.
  write_file(dir.file("chapman-codes.tsv"), "code\tname\nZZZ\tLast\n");
  EXPECT_EQ(completed(installed, dir.path, {"find", "ASH", "--county", ""}),
            Words{"ZZZ"});
}

}  // namespace
