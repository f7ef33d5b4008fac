// The lists that people read checked against the tables they come from: the
// search kinds in the program's manual page, the tool's help texts and its
// manual page; the output formats in the tool's help texts and manual page;
// the commands' usages in the tool's help; the pages in each SEE ALSO.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "answers/output_format.h"
#include "harness.h"
#include "search/search_kind.h"

namespace {

const std::string MAN = std::string(VELMORAN_SOURCE_DIR) + "/man/";

std::string help_of(const std::vector<std::string>& args) {
  TempDir dir;
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, args);
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// The text of the help item of `option` ("--format FORMAT ..."), its lines
// joined: from the option to the next option's line.
std::string help_item(const std::string& help, const std::string& option) {
  size_t from = help.find("\n  " + option);
  if (from == std::string::npos) return "";
  size_t to = help.find("\n  --", from + 1);
  std::string item = help.substr(from + 1, to - from - 1);
  std::string joined;
  bool blank = false;
  for (char c : item) {
    bool space = c == ' ' || c == '\n';
    if (!(space && blank)) joined += space ? ' ' : c;
    blank = space;
  }
  return joined;
}

// The names of a list such as "a (note), b, c or d (note)".
std::vector<std::string> listed_names(std::string list) {
  std::string plain;
  int depth = 0;
  for (char c : list) {
    if (c == '(') ++depth;
    if (depth == 0) plain += c;
    if (c == ')') --depth;
  }
  std::vector<std::string> names;
  std::string word;
  for (size_t i = 0; i <= plain.size(); ++i) {
    char c = i < plain.size() ? plain[i] : ',';
    if (c == ',' || c == ' ') {
      if (!word.empty() && word != "or" && word != "and") names.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return names;
}

std::vector<std::string> format_names(bool only_lon_lat) {
  std::vector<std::string> names;
  for (const OutputFormat& f : OUTPUT_FORMATS) {
    if (!only_lon_lat || f.needs_lon_lat) names.push_back(f.name);
  }
  return names;
}

const char* const ANSWER_COMMANDS[] = {"find", "near", "distance"};

TEST(Tables, EachAnswerCommandsHelpListsTheFormatsAndSearchKinds) {
  for (const char* command : ANSWER_COMMANDS) {
    SCOPED_TRACE(command);
    std::string help = help_of({command, "--help"});
    std::string format = help_item(help, "--format FORMAT");
    ASSERT_FALSE(format.empty()) << help;
    EXPECT_EQ(listed_names(format.substr(format.find("FORMAT") + 6)),
              format_names(false));
    // The formats with longitude and latitude are those that --grid serves.
    std::string grid = help_item(help, "--grid");
    size_t of = grid.find("latitude of ");
    ASSERT_NE(of, std::string::npos) << grid;
    std::string served = grid.substr(of + 12);
    EXPECT_EQ(listed_names(served.substr(0, served.find(" ("))),
              format_names(true));
    for (const SearchKind& kind : SEARCH_KINDS) {
      EXPECT_NE(help.find("\n  --" + std::string(kind.option) + " "),
                std::string::npos)
          << kind.option;
    }
  }
}

TEST(Tables, TheToolsHelpNamesEveryFormat) {
  std::string help = help_of({"--help"});
  const std::string lead = "write their answer as ";
  size_t from = help.find(lead);
  ASSERT_NE(from, std::string::npos) << help;
  from += lead.size();
  std::string list = help.substr(from, help.find('.', from) - from);
  for (char& c : list) c = c == '\n' ? ' ' : c;
  std::vector<std::string> listed = listed_names(list);
  for (const std::string& name : format_names(false)) {
    EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end())
        << name << " in " << list;
  }
}

// The usage lines of a help text ("velmoran-gazetteer find [OPTION]...
// NAME"), without "Usage:" and the blanks before them.
std::vector<std::string> usage_lines(const std::string& help) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < help.size();) {
    size_t end = help.find('\n', at);
    if (end == std::string::npos) end = help.size();
    std::string line = help.substr(at, end - at);
    at = end + 1;
    if (line.empty()) break;  // the usages end at the first blank line
    if (line.rfind("Usage:", 0) == 0) line.erase(0, 6);
    line.erase(0, line.find_first_not_of(' '));
    lines.push_back(line);
  }
  return lines;
}

// The tool's own help names every way to call each command, as the
// command's help does: find --names and near --at among them.
TEST(Tables, TheToolsHelpGivesEveryUsageOfEachCommand) {
  std::vector<std::string> all = usage_lines(help_of({"--help"}));
  for (const char* command : {"build", "check", "find", "near", "distance"}) {
    std::vector<std::string> own = usage_lines(help_of({command, "--help"}));
    ASSERT_FALSE(own.empty()) << command;
    for (const std::string& usage : own) {
      EXPECT_TRUE(std::find(all.begin(), all.end(), usage) != all.end())
          << "the tool's help lacks " << usage;
    }
  }
}

// Each manual page's SEE ALSO names every other page.
TEST(Tables, EachManualPageSeesAlsoEveryOtherPage) {
  const char* const pages[] = {"velmoran", "velmoran-gazetteer",
                               "velmoran-web"};
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    std::string text = read_file(MAN + page + ".1");
    size_t see_also = text.find(".SH SEE ALSO");
    ASSERT_NE(see_also, std::string::npos);
    std::string section = text.substr(see_also);
    section = section.substr(0, section.find("\n.SH ", 1));
    for (const char* other : pages) {
      if (std::string(other) == page) continue;
      EXPECT_NE(section.find(".BR " + std::string(other) + " (1)"),
                std::string::npos)
          << other;
    }
  }
}

TEST(Tables, TheToolsManualPageNamesEveryFormatAndSearchKind) {
  std::string page = read_file(MAN + "velmoran-gazetteer.1");
  size_t item = page.find(".BI \\-\\-format \" FORMAT\"");
  ASSERT_NE(item, std::string::npos);
  std::string formats = page.substr(item, page.find(".TP", item) - item);
  for (const std::string& name : format_names(false)) {
    bool named = formats.find(".B " + name + "\n") != std::string::npos ||
                 formats.find(".BR " + name + " ") != std::string::npos;
    EXPECT_TRUE(named) << name;
  }
  for (const SearchKind& kind : SEARCH_KINDS) {
    EXPECT_NE(page.find("\\-\\-" + std::string(kind.option)), std::string::npos)
        << kind.option;
  }
}

// The program's search menu is drawn from the table; its manual page lists
// each entry under the same number.
TEST(Tables, TheProgramsManualPageListsTheSearchMenu) {
  std::string page = read_file(MAN + "velmoran.1");
  size_t menu = page.find(".SS Search menu");
  ASSERT_NE(menu, std::string::npos);
  for (const SearchKind& kind : SEARCH_KINDS) {
    std::string entry = kind.menu_entry;
    entry = entry.substr(entry.find(") ") + 2);
    entry = entry.substr(0, entry.find_last_not_of(' ') + 1);
    SCOPED_TRACE(entry);
    EXPECT_NE(page.find(".B " + std::to_string(kind.menu_number) + "\n" + entry,
                        menu),
              std::string::npos);
  }
}

}  // namespace
