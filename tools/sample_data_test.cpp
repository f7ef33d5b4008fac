// The committed sample data: parish.dat is what the tool builds from the
// CSV, it passes the check, and chapman.txt is a DOS text file that lists
// every code of its table.
#include <gtest/gtest.h>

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
}

TEST(SampleData, ParishDatPassesTheCheck) {
  TempDir dir;
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN,
                            {"check", DATA + "parish.dat"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "5590 records, 0 problems\n");
  EXPECT_EQ(r.err, "");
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

TEST(SampleData, ReadmeGivesTheAttribution) {
  std::string readme = read_file(DATA + "README.md");
  EXPECT_NE(readme.find("Contains data from GeoNames, geonames.org, licensed "
                        "under CC BY 4.0"),
            std::string::npos);
}

}  // namespace
