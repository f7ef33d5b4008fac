// Every program's --version: its name and version alone on the first line,
// as scripts read it, then the same lines of what the build has, each part
// "yes" or the Debian packages that it needs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "answers/geo_transform.h"
#include "answers/output_format.h"
#include "harness.h"

namespace {

struct Program {
  const char* binary;
  const char* first_line;
};

std::vector<Program> programs() {
  std::vector<Program> list = {
      {VELMORAN_BIN, "velmoran 1.0"},
      {VELMORAN_TOOL_BIN, "velmoran-gazetteer 1.0"},
  };
#ifdef VELMORAN_WEB_BIN
  list.push_back({VELMORAN_WEB_BIN, "velmoran-web 1.0"});
#endif
  return list;
}

// The state of the part `label` ("web server (velmoran-web, ...)"), or
// "missing" when no line names it.
std::string state_of(const std::vector<std::string>& lines,
                     const std::string& label) {
  for (const std::string& line : lines) {
    if (line.rfind(label + ": ", 0) == 0) return line.substr(label.size() + 2);
  }
  return "missing";
}

bool is_state(const std::string& state) {
  return state == "yes" || state.rfind("yes: ", 0) == 0 ||
         state.rfind("no: needs Debian package ", 0) == 0 ||
         state.rfind("no: needs Debian packages ", 0) == 0;
}

TEST(Version, EachProgramNamesItselfThenListsTheSameParts) {
  std::vector<std::string> parts;
  for (const Program& program : programs()) {
    SCOPED_TRACE(program.binary);
    TempDir dir;
    RunResult r = run_program(dir.path, "", program.binary, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines = lines_of(r.out);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], program.first_line);
    lines.erase(lines.begin());
    for (const std::string& line : lines) {
      size_t colon = line.find(": ");
      ASSERT_NE(colon, std::string::npos) << line;
      EXPECT_TRUE(is_state(line.substr(colon + 2))) << line;
    }
    if (parts.empty()) {
      parts = lines;
    } else {
      EXPECT_EQ(lines, parts);
    }
  }
}

TEST(Version, SaysWhatThisBuildHas) {
  TempDir dir;
  RunResult r = run_program(dir.path, "", VELMORAN_TOOL_BIN, {"--version"});
  std::vector<std::string> lines = lines_of(r.out);
  // Built into every test build: the tests need the tool and ICU.
  EXPECT_EQ(state_of(lines, "program (velmoran)"), "yes");
  EXPECT_EQ(state_of(lines, "tool (velmoran-gazetteer)"),
            "yes: " + output_format_names());
  EXPECT_EQ(state_of(lines, "transliteration (ICU)"), "yes");
  const std::string lon_lat = state_of(lines, "longitude and latitude (PROJ)");
  if (lon_lat_available()) {
    EXPECT_EQ(lon_lat, "yes");
  } else {
    EXPECT_EQ(lon_lat.rfind("no: needs Debian package libproj-dev", 0), 0u)
        << lon_lat;
  }
  const std::string web =
      state_of(lines, "web server (velmoran-web, libmicrohttpd)");
#ifdef VELMORAN_WEB_BIN
  EXPECT_EQ(web, "yes");
#else
  EXPECT_NE(web.find("libmicrohttpd-dev"), std::string::npos) << web;
#endif
}

}  // namespace
