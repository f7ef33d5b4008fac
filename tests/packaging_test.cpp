// What an install and the Debian package carry besides the programs: the
// manual pages compressed, the copyright file in Debian's machine-readable
// format naming every licence, and changelogs whose newest version is the
// programs' own.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"

namespace {

const std::string SOURCE = std::string(VELMORAN_SOURCE_DIR) + "/";

// The version that the programs give: "1.0" of "velmoran 1.0".
std::string program_version() {
  TempDir dir;
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, {"--version"});
  std::string first = r.out.substr(0, r.out.find('\n'));
  return first.substr(first.find(' ') + 1);
}

TEST(Packaging, TheChangelogsBeginAtTheProgramsVersion) {
  const std::string version = program_version();
  ASSERT_FALSE(version.empty());
  // Debian's: "velmoran (1.0-1) unstable; urgency=medium", its first line.
  std::vector<std::string> debian =
      lines_of(read_file(SOURCE + "packaging/changelog.Debian"));
  ASSERT_FALSE(debian.empty());
  EXPECT_EQ(debian[0].rfind("velmoran (" + version + "-", 0), 0u) << debian[0];
  // The last line of an entry: " -- NAME <ADDRESS>  DATE".
  bool signed_off = false;
  for (const std::string& line : debian) {
    signed_off = signed_off || line.rfind(" -- ", 0) == 0;
  }
  EXPECT_TRUE(signed_off);
  // The project's: its first version heading.
  std::string changes = read_file(SOURCE + "CHANGELOG.md");
  size_t heading = changes.find("\n## ");
  ASSERT_NE(heading, std::string::npos);
  EXPECT_EQ(changes.compare(heading + 4, version.size() + 1, version + " "), 0)
      << changes.substr(heading + 1, 30);
}

// Every licence that a Files paragraph names has a paragraph of its own
// with its text, and the project's (MIT, which Debian calls Expat) and
// the coastline's LGPL are among them.
TEST(Packaging, TheCopyrightFileNamesAndHoldsEveryLicence) {
  std::string copyright = read_file(SOURCE + "packaging/copyright");
  std::vector<std::string> lines = lines_of(copyright);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "Format: https://www.debian.org/doc/packaging-manuals/"
            "copyright-format/1.0/");
  std::set<std::string> named;
  std::set<std::string> given;  // licences with their text
  bool in_files = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) in_files = false;
    if (line.rfind("Files: ", 0) == 0) in_files = true;
    if (line.rfind("License: ", 0) != 0) continue;
    std::string name = line.substr(9);
    bool has_text = i + 1 < lines.size() && lines[i + 1].rfind(" ", 0) == 0;
    if (in_files) {
      named.insert(name);
    } else if (has_text) {
      given.insert(name);
    }
  }
  for (const std::string& name : named) {
    EXPECT_EQ(given.count(name), 1u) << name << " has no text";
  }
  EXPECT_EQ(named.count("Expat"), 1u);
  EXPECT_EQ(named.count("LGPL-3+"), 1u);
  EXPECT_NE(copyright.find("Files: data/coast/*"), std::string::npos);
  EXPECT_NE(copyright.find("MIT"), std::string::npos);
}

TEST(Packaging, AnInstallHoldsThePagesCompressedAndTheNotes) {
  TempDir prefix;
  ASSERT_TRUE(install_build(prefix.path));
  const std::string share = prefix.path + "/share/";
  for (const char* file :
       {"man/man1/velmoran.1.gz", "man/man1/velmoran-gazetteer.1.gz",
        "man/man1/velmoran-web.1.gz", "doc/velmoran/copyright",
        "doc/velmoran/changelog.gz", "doc/velmoran/changelog.Debian.gz",
        "bash-completion/completions/velmoran-gazetteer"}) {
    EXPECT_TRUE(file_exists(share + file)) << file;
  }
  // Compressed as gzip does it, and nothing left uncompressed beside them.
  std::string page = read_file(share + "man/man1/velmoran.1.gz");
  ASSERT_GE(page.size(), 2u);
  EXPECT_EQ(page.substr(0, 2), "\x1f\x8b");
  EXPECT_FALSE(file_exists(share + "man/man1/velmoran.1"));
}

}  // namespace
