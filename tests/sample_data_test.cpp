// The committed sample data: parish.dat is what the tool builds from the
// CSV, it passes the check, and chapman.txt is a DOS text file that lists
// every code of its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "harness.h"

namespace {

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";

TEST(SampleData, ParishDatIsRebuiltByteForByteFromTheCsv) {
  TempDir dir;
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                            {"build", DATA + "gb-places.csv", "parish.dat"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "5590 records written to parish.dat\n");
  std::string rebuilt = read_file(dir.file("parish.dat"));
  EXPECT_EQ(rebuilt.size(), 5590u * 67u);
  EXPECT_TRUE(rebuilt == read_file(DATA + "parish.dat"))
      << "data/parish.dat differs from a fresh build of data/gb-places.csv";
  EXPECT_EQ(r.err, "");
  // What the build writes passes the check.
  r = run_program(dir.path, "", VELMORAN_TOOL_BIN, {"check", "parish.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "5590 records, 0 problems\n");
}

TEST(SampleData, ParishDatPassesTheCheck) {
  TempDir dir;
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                            {"check", DATA + "parish.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "5590 records, 0 problems\n");
  EXPECT_EQ(r.err, "");
}

// The word Saint is written ST in every name, never SAINT or ST. (ALL
// SAINTS is a dedication, not the word), so that a search for ST NEOTS
// finds it as one for ST IVES does.
TEST(SampleData, SaintIsWrittenStThroughout) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* county;
  };
  const Case cases[] = {{"ST NEOTS", "HUN"},  {"ST IVES", "CON"},
                        {"ST ALBANS", "HRT"}, {"ST HELENS", "IOW"},
                        {"ST DAY", "CON"},    {"MOTTRAM ST ANDREW", "CHS"}};
  for (const Case& c : cases) {
    RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                              {"find", c.name, "--county", c.county, "--file",
                               DATA + "parish.dat", "--format", "csv"});
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_NE(r.out.find(std::string(c.name) + "," + c.county + ","),
              std::string::npos)
        << r.out;
  }
  std::string csv = read_file(DATA + "gb-places.csv");
  for (size_t at = csv.find("SAINT"); at != std::string::npos;
       at = csv.find("SAINT", at + 1)) {
    EXPECT_EQ(csv.compare(at - 4, 10, "ALL SAINTS"), 0)
        << csv.substr(csv.rfind('\n', at) + 1, 40);
  }
  for (const char* written : {"\nST. ", " ST. "}) {
    size_t at = csv.find(written);
    EXPECT_EQ(at, std::string::npos) << csv.substr(csv.rfind('\n', at) + 1, 40);
  }
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, at)) parts.push_back(part);
  return parts;
}

TEST(SampleData, ChapmanTxtIsADosTextFileOfEveryCode) {
  std::string text = read_file(DATA + "chapman.txt");
  ASSERT_FALSE(text.empty());
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  std::vector<std::string> lines;
  for (const std::string& line : split(text, '\n')) {
    ASSERT_FALSE(line.empty()) << "a line end without CR after "
                               << (lines.empty() ? "" : lines.back());
    ASSERT_EQ(line.back(), '\r') << line;
    std::string bare = line.substr(0, line.size() - 1);
    EXPECT_EQ(bare.find('\r'), std::string::npos) << bare;
    EXPECT_LE(bare.size(), 79u) << bare;
    lines.push_back(bare);
  }
  // A few pages of 23 lines, headed by a title and one heading a nation.
  EXPECT_LE(lines.size(), 4u * 23u);
  std::string list = "\n";
  for (const std::string& line : lines) list += line + "\n";
  for (const char* heading :
       {"\nENGLAND (ENG)\n", "\nWALES (WLS)\n", "\nSCOTLAND (SCT)\n"}) {
    EXPECT_NE(list.find(heading), std::string::npos) << heading;
  }

  std::vector<std::string> rows =
      split(read_file(DATA + "chapman-codes.tsv"), '\n');
  ASSERT_GT(rows.size(), 100u);
  int codes = 0;
  for (size_t i = 1; i < rows.size(); ++i) {
    std::vector<std::string> f = split(rows[i], '\t');
    ASSERT_GE(f.size(), 4u) << rows[i];
    if (f[3] == "nation") continue;  // the nations are the headings
    ++codes;
    std::string entry = " " + f[0] + "  " + f[1];
    EXPECT_TRUE(list.find(entry + "\n") != std::string::npos ||
                list.find(entry + " ") != std::string::npos)
        << entry;
  }
  EXPECT_EQ(codes, 122);
  // Two codes to a line: each of the six groups (three nations, older and
  // newer codes) may end in a line with one.
  int code_lines = 0;
  for (const std::string& line : lines) {
    if (line.size() > 7 && line.compare(0, 2, "  ") == 0 &&
        line.compare(5, 2, "  ") == 0 && line[2] >= 'A' && line[2] <= 'Z') {
      ++code_lines;
    }
  }
  EXPECT_LE(code_lines, (codes + 6) / 2);
}

// The county codes of the records of the committed gazetteer, by name and
// nation (the second code).
std::map<std::string, std::set<std::string>> counties_by_place() {
  std::string bytes = read_file(DATA + "parish.dat");
  std::map<std::string, std::set<std::string>> counties;
  for (size_t at = 0; at + 67 <= bytes.size(); at += 67) {
    std::string name = bytes.substr(at, 45);
    name.erase(name.find_last_not_of(' ') + 1);
    counties[name + " " + bytes.substr(at + 48, 3)].insert(
        bytes.substr(at + 45, 3));
  }
  return counties;
}

TEST(SampleData, TownsOfSplitAreasHaveTheirHistoricCounty) {
  struct Case {
    const char* place;  // name and nation
    const char* county;
  };
  const Case cases[] = {
      {"WICK SCT", "CAI"},          {"THURSO SCT", "CAI"},
      {"BRECON WLS", "BRE"},        {"DOLGELLAU WLS", "MER"},
      {"KENDAL ENG", "WES"},        {"PEEBLES SCT", "PEE"},
      {"KIRKCUDBRIGHT SCT", "KKD"}, {"ROTHESAY SCT", "BUT"},
      {"WANDSWORTH ENG", "SRY"},    {"CROYDON ENG", "SRY"},
      {"HUNTINGDON ENG", "HUN"},    {"BOURNEMOUTH ENG", "HAM"},
  };
  std::map<std::string, std::set<std::string>> counties = counties_by_place();
  for (const Case& c : cases) {
    EXPECT_EQ(counties[c.place], std::set<std::string>{c.county}) << c.place;
  }
}

TEST(SampleData, EveryHistoricCountyHasPlaces) {
  std::set<std::string> used;
  for (const auto& place : counties_by_place()) {
    used.insert(place.second.begin(), place.second.end());
  }
  int historic = 0;
  for (const std::string& row :
       split(read_file(DATA + "chapman-codes.tsv"), '\n')) {
    std::vector<std::string> f = split(row, '\t');
    if (f.size() < 4 || f[3] != "historic") continue;
    ++historic;
    EXPECT_EQ(used.count(f[0]), 1u) << f[0] << " " << f[1];
  }
  EXPECT_EQ(historic, 90);
}

TEST(SampleData, ReadmeGivesTheAttribution) {
  for (const char* readme : {"README.md", "README.installed.md"}) {
    EXPECT_NE(read_file(DATA + readme)
                  .find("Contains data from GeoNames, geonames.org, licensed "
                        "under CC BY 4.0"),
              std::string::npos)
        << readme;
  }
}

// The files named in the first column of a README's table of files.
std::vector<std::string> files_listed(const std::string& readme) {
  std::vector<std::string> names;
  for (const std::string& line : split(readme, '\n')) {
    if (line.rfind("| `", 0) != 0) continue;
    size_t end = line.find('`', 3);
    names.push_back(line.substr(3, end - 3));
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(SampleData, TheInstalledCopyCarriesNotesTrueForIt) {
  TempDir prefix;
  ASSERT_TRUE(install_build(prefix.path));
  std::string share = prefix.path + "/share/velmoran/";
  std::string readme = read_file(share + "README.md");
  EXPECT_EQ(readme, read_file(DATA + "README.installed.md"));
  std::vector<std::string> installed;
  for (const std::string& name : files_listed(readme)) {
    EXPECT_TRUE(file_exists(share + name)) << name;
    installed.push_back(name);
  }
  EXPECT_EQ(installed, (std::vector<std::string>{
                           "README.md", "chapman-codes.tsv", "chapman.txt",
                           "coast/LICENSE-GSHHG.txt", "coast/README.md",
                           "coast/gb-land.txt", "coast/make_gb_land.py",
                           "gb-places.csv", "parish.dat", "place-names.tsv"}));
  // The outline is installed as it is: it is read at run time.
  EXPECT_TRUE(read_file(share + "coast/gb-land.txt") ==
              read_file(DATA + "coast/gb-land.txt"));
  EXPECT_EQ(readme.find("../build"), std::string::npos);
  EXPECT_TRUE(read_file(share + "parish.dat") ==
              read_file(DATA + "parish.dat"));
}

}  // namespace
