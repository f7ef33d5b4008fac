// Bytes from elsewhere, one table of them: control bytes, terminal escapes,
// C1 controls, Latin-1, bytes that are not UTF-8 and NUL, in a gazetteer's
// names, in queries and in the Chapman list. The tool answers in every
// format and each answer is read back by that format's reader; the program's
// screens and its report keep every one of those bytes off the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "gazetteer_files/csv_reader.h"
#include "harness.h"
#include "read_back.h"

namespace {

using nlohmann::json;

const std::string FFFD = "\xef\xbf\xbd";

struct Hostile {
  const char* what;
  std::string raw;      // after "BATH" in a name and a query
  std::string shown;    // on a terminal, in a report or a message
  std::string utf8;     // in JSON, GeoJSON and CSV
  std::string xml;      // in SVG
  std::string chapman;  // a Chapman line "SOM\t" + raw as shown
};

const Hostile HOSTILE[] = {
    {"escapes", "\x1b[2J\x1b]0;PWNED\a", "?[2J?]0;PWNED?",
     "\x1b[2J\x1b]0;PWNED\a", FFFD + "[2J" + FFFD + "]0;PWNED" + FFFD,
     "SOM\t?[2J?]0;PWNED?"},
    {"controls", "\x01\b\t\r\x7f", "?????", "\x01\b\t\r\x7f",
     FFFD + FFFD + FFFD + FFFD + FFFD, "SOM\t??\t??"},
    {"C1 controls",
     "\xc2\x9b"
     "2J\xc2\x85",
     "??2J??",
     "\xc2\x9b"
     "2J\xc2\x85",
     FFFD + "2J" + FFFD, "SOM\t??2J??"},
    {"Latin-1", " ST\xc9TIENNE", " ST\xc9TIENNE", " ST" + FFFD + "TIENNE",
     " ST" + FFFD + "TIENNE", "SOM\t ST\xc9TIENNE"},
    {"not UTF-8", "\xff\xfe\xed\xa0\x80\xc3", "\xff\xfe\xed\xa0\x80\xc3",
     FFFD + FFFD + FFFD + FFFD + FFFD + FFFD,
     FFFD + FFFD + FFFD + FFFD + FFFD + FFFD, "SOM\t\xff\xfe\xed\xa0\x80\xc3"},
    // A name ends at a NUL, as the program reads it; the Chapman list shows
    // the NUL as any other control byte.
    {"NUL", std::string("\0EVIL\x1b", 6), "", "", "", "SOM\t?EVIL?"},
};

const char* const FORMATS[] = {"text",    "csv",        "json",
                               "geojson", "geojsonseq", "svg"};

// The texts of a GeoJSON text sequence, each after its record separator.
std::vector<json> json_sequence(const std::string& texts) {
  std::vector<json> values;
  EXPECT_EQ(texts.rfind('\x1e', 0), 0u);
  for (size_t at = 1; at < texts.size();) {
    size_t next = texts.find('\x1e', at);
    if (next == std::string::npos) next = texts.size();
    std::string text = texts.substr(at, next - at);
    EXPECT_TRUE(json::accept(text)) << text;
    if (json::accept(text)) values.push_back(json::parse(text));
    at = next + 1;
  }
  return values;
}

// Where a failed check of the above found its byte.
std::string unsafe_part(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (!safe_for_a_terminal(text.substr(i, 2), "\r\t")) {
      return text.substr(i < 80 ? 0 : i - 80, 100);
    }
  }
  return "";
}

// The gazetteer: BATH with the hostile bytes, and BATHFORD beside it, in
// the byte order of their names.
std::string gazetteer(const Hostile& h) {
  std::vector<std::string> records = {
      record_line("BATH" + h.raw, "SOM", "ENG", "ST7464", 374, 164),
      record_line("BATHFORD", "SOM", "ENG", "ST7966", 379, 166)};
  std::sort(records.begin(), records.end());
  return records[0] + records[1];
}

// The hostile record's number among the matches of BATH by start of name.
size_t hostile_index(const Hostile& h) {
  return gazetteer(h).rfind("BATHFORD", 0) == 0 ? 1 : 0;
}

// The hostile bytes as a query: a command line holds no NUL.
std::string query(const Hostile& h) {
  return "BATH" + h.raw.substr(0, h.raw.find('\0'));
}

struct Tool {
  TempDir dir;
  explicit Tool(const Hostile& h) {
    write_file(dir.file("parish.dat"), gazetteer(h));
  }
  RunResult run(const std::vector<std::string>& args) {
    return run_program(dir.path, "", VELMORAN_TOOL_BIN, args);
  }
};

TEST(HostileBytes, EveryFormatOfTheToolIsReadBack) {
  for (const Hostile& h : HOSTILE) {
    SCOPED_TRACE(h.what);
    Tool tool(h);
    const size_t row = hostile_index(h);
    for (const char* format : FORMATS) {
      SCOPED_TRACE(format);
      const std::string f = format;
      RunResult r = tool.run({"find", "BATH", "--start", "--format", format});
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      const std::string name = f == "svg"    ? "BATH" + h.xml
                               : f == "text" ? "BATH" + h.shown
                                             : "BATH" + h.utf8;
      if (f == "text") {
        EXPECT_TRUE(safe_for_a_terminal(r.out)) << r.out;
        EXPECT_NE(r.out.find("| " + name + " "), std::string::npos) << r.out;
      } else if (f == "csv") {
        std::vector<CsvProblem> problems;
        std::vector<CsvRecord> records = parse_csv(r.out, &problems);
        EXPECT_TRUE(problems.empty());
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[row + 1].fields.at(0), name);
      } else if (f == "json") {
        ASSERT_TRUE(json::accept(r.out)) << r.out;
        EXPECT_EQ(json::parse(r.out)["parishes"].at(row)["name"], name);
      } else if (f == "geojson") {
        ASSERT_TRUE(json::accept(r.out)) << r.out;
        EXPECT_EQ(json::parse(r.out)["features"].at(row)["properties"]["name"],
                  name);
      } else if (f == "geojsonseq") {
        std::vector<json> features = json_sequence(r.out);
        ASSERT_EQ(features.size(), 2u);
        EXPECT_EQ(features[row]["properties"]["name"], name);
      } else {
        EXPECT_TRUE(expat_accepts(r.out)) << r.out;
        EXPECT_NE(r.out.find(name), std::string::npos) << r.out;
      }

      // The bytes as the query: found, not found or refused, the answer
      // or the message is as safe.
      RunResult q = tool.run({"find", query(h), "--format", format});
      EXPECT_TRUE(safe_for_a_terminal(q.err)) << q.err;
      if (q.status != 0) continue;
      if (f == "json" || f == "geojson") {
        ASSERT_TRUE(json::accept(q.out)) << q.out;
        EXPECT_EQ(json::parse(q.out)["query"], "BATH" + h.utf8);
      } else if (f == "geojsonseq") {
        json_sequence(q.out);
      } else if (f == "svg") {
        EXPECT_TRUE(expat_accepts(q.out)) << q.out;
      } else if (f == "text") {
        EXPECT_TRUE(safe_for_a_terminal(q.out)) << q.out;
      }
    }
  }
}

TEST(HostileBytes, TheToolsTextsAndMessagesShowNoControlByte) {
  for (const Hostile& h : HOSTILE) {
    SCOPED_TRACE(h.what);
    Tool tool(h);
    const std::string pick = std::to_string(hostile_index(h) + 1);
    RunResult near =
        tool.run({"near", "BATH", "10", "--start", "--pick", pick});
    ASSERT_EQ(near.status, 0) << near.err;
    EXPECT_TRUE(safe_for_a_terminal(near.out)) << near.out;
    EXPECT_EQ(near.out.rfind("Parish of BATH" + h.shown, 0), 0u) << near.out;

    // A query that matches nothing, or is refused, is named in the message.
    RunResult none = tool.run({"find", "NONE" + h.raw.substr(0, 3)});
    EXPECT_NE(none.status, 0);
    EXPECT_TRUE(safe_for_a_terminal(none.err)) << none.err;

    // Several matches: the list of candidates on standard error.
    RunResult several = tool.run({"near", "BATH", "10", "--start"});
    EXPECT_EQ(several.status, 2);
    EXPECT_TRUE(safe_for_a_terminal(several.err)) << several.err;
    EXPECT_NE(several.err.find("BATH" + h.shown), std::string::npos)
        << several.err;

    // A value of an option, in a refusal.
    RunResult refused = tool.run({"find", "BATH", "--format", h.raw});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(safe_for_a_terminal(refused.err)) << refused.err;
  }
}

TEST(HostileBytes, TheProgramsScreensReportAndChapmanListShowNoControlByte) {
  for (const Hostile& h : HOSTILE) {
    SCOPED_TRACE(h.what);
    TempDir dir;
    write_file(dir.file("parish.dat"), gazetteer(h));
    write_file(dir.file("chapman.txt"), "SOM\t" + h.raw + "\r\nAVN\tAvon\r\n");
    // BATH... by start of name, picked from the two, 10 miles around it,
    // the list written to rep.txt; then the Chapman list.
    const std::string pick = std::to_string(hostile_index(h) + 1) + "\n";
    RunResult r = run_program(
        dir.path, "1\n3\nBATH\n" + pick + "10\n\n2\nrep.txt\n4\n4\n\n0\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(safe_for_a_terminal(r.out, "\r\t")) << unsafe_part(r.out);
    EXPECT_NE(r.out.find("| BATH" + h.shown + " "), std::string::npos);
    EXPECT_NE(r.out.find("Chosen : SOM (ENG) BATH" + h.shown),
              std::string::npos);
    EXPECT_NE(r.out.find("\n" + h.chapman + "\nAVN\tAvon\n"),
              std::string::npos);
    std::string report = read_file(dir.file("rep.txt"));
    EXPECT_TRUE(safe_for_a_terminal(report)) << report;
    EXPECT_NE(report.find("Parish of BATH" + h.shown), std::string::npos);
  }
}

}  // namespace
