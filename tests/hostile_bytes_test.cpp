// Bytes from elsewhere, one table of them: control bytes, terminal escapes,
// C1 controls, Latin-1, bytes that are not UTF-8 and NUL, in a gazetteer's
// names, in queries and in the Chapman list. The tool answers in every
// format and each answer is read back by that format's reader, or, for a
// record with control bytes, which the check finds damaged, refuses it with
// a message that shows none of them; the program's screens and its report
// keep every one of those bytes off the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "answers/output_format.h"
#include "gazetteer_files/csv_reader.h"
#include "gazetteer_files/gazetteer_check.h"
#include "harness.h"
#include "lon_lat_build.h"
#include "read_back.h"
#include "svg_document.h"

namespace {

using nlohmann::json;

const std::string FFFD = "\xef\xbf\xbd";

struct Hostile {
  const char* what;
  std::string raw;      // after "BATH" in a name and a query
  std::string shown;    // on a terminal, in a report or a message
  std::string table;    // in a table's row, which keeps its width
  std::string utf8;     // in JSON and GeoJSON
  std::string csv;      // in CSV
  std::string xml;      // in SVG
  std::string chapman;  // a Chapman line "SOM\t" + raw as shown
};

const Hostile HOSTILE[] = {
    {"escapes", "\x1b[2J\x1b]0;PWNED\a", "?[2J?]0;PWNED?", "?[2J?]0;PWNED?",
     "\x1b[2J\x1b]0;PWNED\a", FFFD + "[2J" + FFFD + "]0;PWNED" + FFFD,
     FFFD + "[2J" + FFFD + "]0;PWNED" + FFFD, "SOM\t?[2J?]0;PWNED?"},
    // A CSV cell keeps the tab and the line ends that its quotes hold.
    {"controls", "\x01\b\t\r\x7f", "?????", "?????", "\x01\b\t\r\x7f",
     FFFD + FFFD + "\t\r" + FFFD, FFFD + FFFD + FFFD + FFFD + FFFD,
     "SOM\t??\t??"},
    {"C1 controls",
     "\xc2\x9b"
     "2J\xc2\x85",
     "??2J??", "??2J??",
     "\xc2\x9b"
     "2J\xc2\x85",
     FFFD + "2J" + FFFD, FFFD + "2J" + FFFD, "SOM\t??2J??"},
    {"Latin-1", " ST\xc9TIENNE", " ST\xc9TIENNE", " ST\xc9TIENNE",
     " ST" + FFFD + "TIENNE", " ST" + FFFD + "TIENNE", " ST" + FFFD + "TIENNE",
     "SOM\t ST\xc9TIENNE"},
    {"not UTF-8", "\xff\xfe\xed\xa0\x80\xc3", "\xff\xfe\xed\xa0\x80\xc3",
     "\xff\xfe\xed\xa0\x80\xc3", FFFD + FFFD + FFFD + FFFD + FFFD + FFFD,
     FFFD + FFFD + FFFD + FFFD + FFFD + FFFD,
     FFFD + FFFD + FFFD + FFFD + FFFD + FFFD, "SOM\t\xff\xfe\xed\xa0\x80\xc3"},
    // A name ends at a NUL, as the program reads it; a table shows the NUL
    // as any other control byte, and the rest of the field as the empty
    // padding it reads as; so does the Chapman list.
    {"NUL", std::string("\0EVIL\x1b", 6), "", "?", "", "", "", "SOM\t?EVIL?"},
};

// The whole line of a text that holds `part`, without its line feed.
std::string line_with(const std::string& text, const std::string& part) {
  size_t at = text.find(part);
  if (at == std::string::npos) return "";
  size_t start = text.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return text.substr(start, text.find('\n', at) - start);
}

// The width of the tables' rules: every row has it.
constexpr size_t TABLE_WIDTH = 79;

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

// Whether the hostile bytes hold a control byte, which the check finds in a
// record as damage: the tool then refuses the gazetteer.
bool damaged(const Hostile& h) {
  for (char c : h.raw) {
    if (static_cast<unsigned char>(c) < 32 || c == '\x7f') return true;
  }
  return false;
}

// What the tool says of the damaged gazetteer: the check's first damage,
// as the check finds it, and the advice to run the check, with no control
// byte shown.
void expect_refusal(const Hostile& h, const RunResult& r) {
  CheckReport report = check_gazetteer(gazetteer(h), "parish.dat");
  ASSERT_FALSE(report.damage.empty());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "velmoran-gazetteer: " + report.problems[report.damage[0]] +
                       "; try velmoran-gazetteer check parish.dat\n");
  EXPECT_TRUE(safe_for_a_terminal(r.err)) << r.err;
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

// What an answer in format `f` may hold of the bytes that a terminal
// obeys: the tab and carriage return that a CSV cell holds and the record
// separator of a text sequence.
std::string allowed_in(const std::string& f) {
  return f == "csv" ? "\r\t" : f == "geojsonseq" ? "\x1e" : "";
}

// The tool's answer of BATH by start of name in format `f`, read back by
// that format's reader: the hostile name is the row `row`, written as that
// format writes it, and nothing that a terminal obeys is left in it.
void read_back(const Hostile& h, const std::string& f, size_t row,
               const RunResult& r) {
  EXPECT_EQ(r.err, output_format_named(f)->needs_lon_lat ? lon_lat_warning()
                                                         : std::string());
  const std::string name = f == "svg"    ? "BATH" + h.xml
                           : f == "text" ? "BATH" + h.table
                           : f == "csv"  ? "BATH" + h.csv
                                         : "BATH" + h.utf8;
  // As written, before any reader: no byte that a terminal obeys.
  EXPECT_TRUE(safe_for_a_terminal(r.out, allowed_in(f))) << unsafe_part(r.out);
  if (f == "text") {
    EXPECT_EQ(line_with(r.out, "| " + name + " ").size(), TABLE_WIDTH) << r.out;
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
}

TEST(HostileBytes, EveryFormatOfTheToolIsReadBack) {
  for (const Hostile& h : HOSTILE) {
    SCOPED_TRACE(h.what);
    Tool tool(h);
    const size_t row = hostile_index(h);
    for (const char* format : FORMATS) {
      SCOPED_TRACE(format);
      const std::string f = format;
      RunResult r = tool.run({"find", "BATH", "--start", "--format", format});
      if (damaged(h)) {
        expect_refusal(h, r);
      } else {
        ASSERT_EQ(r.status, 0) << r.err;
        read_back(h, f, row, r);
      }

      // The bytes as the query: found, not found or refused, the answer
      // or the message is as safe.
      RunResult q = tool.run({"find", query(h), "--format", format});
      EXPECT_TRUE(safe_for_a_terminal(q.err)) << q.err;
      EXPECT_TRUE(safe_for_a_terminal(q.out, allowed_in(f)))
          << unsafe_part(q.out);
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
    if (damaged(h)) {
      expect_refusal(h, near);
    } else {
      ASSERT_EQ(near.status, 0) << near.err;
      EXPECT_TRUE(safe_for_a_terminal(near.out)) << near.out;
      EXPECT_EQ(near.out.rfind("Parish of BATH" + h.shown, 0), 0u) << near.out;
    }

    // A query that matches nothing, or is refused, is named in the message.
    RunResult none = tool.run({"find", "NONE" + h.raw.substr(0, 3)});
    EXPECT_NE(none.status, 0);
    EXPECT_TRUE(safe_for_a_terminal(none.err)) << none.err;

    // Several matches: the list of candidates on standard error.
    RunResult several = tool.run({"near", "BATH", "10", "--start"});
    if (damaged(h)) {
      expect_refusal(h, several);
    } else {
      EXPECT_EQ(several.status, 2);
      EXPECT_TRUE(safe_for_a_terminal(several.err)) << several.err;
      EXPECT_NE(several.err.find("BATH" + h.shown), std::string::npos)
          << several.err;
    }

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
    EXPECT_EQ(line_with(r.out, "| BATH" + h.table + " ").size(), TABLE_WIDTH)
        << r.out;
    EXPECT_NE(r.out.find("Chosen : SOM (ENG) BATH" + h.shown),
              std::string::npos);
    EXPECT_NE(r.out.find("\n" + h.chapman + "\nAVN\tAvon\n"),
              std::string::npos);
    std::string report = read_file(dir.file("rep.txt"));
    EXPECT_TRUE(safe_for_a_terminal(report)) << report;
    EXPECT_NE(report.find("Parish of BATH" + h.shown), std::string::npos);
  }
}

// Numbers and cells at their limits, one table of them: radii wider than
// the grid, the widest, the smallest and one typed with many places, a
// cell that a spreadsheet could take for a formula, and the records that
// the check finds damaged: a formula behind a tab or a carriage return, a
// NUL in a name. Each answer is read back by its format's reader, each
// damaged record read is refused; the folder holds only the gazetteer
// afterwards.
struct LimitCase {
  const char* what = "";
  std::vector<std::string> args{};
  int status = 0;
  std::string message{};     // all of standard error
  long refused_record = -1;  // of the damaged gazetteer: its damage refused
  double radius = 0;         // as read back, in the unit given
  double radius_km = 0;      // of the map's circle
  std::string cell{};        // csv: the name of the first row
  std::string part{};        // text: the line that holds this ...
  std::string line{};        // ... is this
};

// A number that an SVG attribute holds, read whole.
bool whole_number_text(const std::string& text, double* value) {
  if (text.empty() ||
      text.find_first_not_of("-0123456789.") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

TEST(HostileBytes, NumbersAndCellsAtTheirLimits) {
  const std::string refused = "velmoran-gazetteer: RADIUS ";
  const std::string wider =
      ", the width of the grid\n"
      "Try 'velmoran-gazetteer near --help' for more.\n";
  const LimitCase cases[] = {
      {.what = "wider than the grid, on a map",
       .args = {"near", "BATH", "1e44", "--format", "svg"},
       .status = 2,
       .message = refused + "'1e44': more than 1242.8 miles" + wider},
      {.what = "wider than the grid, as JSON",
       .args = {"near", "BATH", "1e308", "--format", "json"},
       .status = 2,
       .message = refused + "'1e308': more than 1242.8 miles" + wider},
      {.what = "infinite, as GeoJSON",
       .args = {"near", "BATH", "1e999", "--format", "geojson"},
       .status = 2,
       .message = refused + "'1e999': more than 1242.8 miles" + wider},
      {.what = "wider than the grid in km, as text",
       .args = {"near", "BATH", "2000.5", "--km"},
       .status = 2,
       .message = refused + "'2000.5': more than 2000 km" + wider},
      {.what = "the widest in miles, as JSON",
       .args = {"near", "BATH", "1242.8", "--format", "json"},
       .radius = 1242.8},
      {.what = "the widest in km, as GeoJSON",
       .args = {"near", "BATH", "2000", "--km", "--format", "geojson"},
       .radius = 2000},
      {.what = "typed with many places, as a text sequence",
       .args = {"near", "BATH", "12.345", "--format", "geojsonseq"},
       .radius = 12.345},
      {.what = "the smallest, as JSON",
       .args = {"near", "BATH", "1e-300", "--km", "--format", "json"},
       .radius = 1e-300},
      {.what = "the widest, on a map",
       .args = {"near", "BATH", "1242.8", "--format", "svg"},
       .radius_km = 2000},
      {.what = "subnormal, on a map",
       .args = {"near", "BATH", "4.9e-324", "--km", "--format", "svg"},
       .radius_km = 4.9e-324},
      {.what = "the widest, as text",
       .args = {"near", "BATH", "1242.8"},
       .part = "Parishes within",
       .line = "Parishes within 1242.8 miles are :"},
      {.what = "a formula, as CSV",
       .args = {"find", "=1+1", "--substring", "--format", "csv"},
       .cell = "'=1+1"},
      {.what = "a formula behind a tab, as CSV",
       .args = {"find", "=1+1", "--substring", "--format", "csv"},
       .status = 1,
       .refused_record = 0},
      {.what = "a formula behind a carriage return, as CSV",
       .args = {"find", "=HYPERLINK", "--substring", "--format", "csv"},
       .status = 1,
       .refused_record = 1},
      {.what = "a NUL in a name, in a table of matches",
       .args = {"find", "NULTON", "--start"},
       .status = 1,
       .refused_record = 4},
      // The search for BATH reads the record before it, as the end of the
      // run of BATHs.
      {.what = "a carriage return, beside the centre",
       .args = {"near", "BATH", "1"},
       .status = 1,
       .refused_record = 1},
      {.what = "a NUL in a name, in a table of distances",
       .args = {"near", "--at", "ST 74 64", "1"},
       .status = 1,
       .refused_record = 4},
  };
  TempDir dir;
  TempDir damaged_dir;
  // In the byte order of the names: '=' before the letters, and tab and
  // carriage return before it.
  write_file(dir.file("parish.dat"),
             record_line("=1+1", "SOM", "ENG", "ST7060", 370, 160) +
                 record_line("BATH", "SOM", "ENG", "ST7464", 374, 164) +
                 record_line("BATHFORD", "SOM", "ENG", "ST7966", 379, 166));
  const std::vector<std::string> damaged_records = {
      record_line("\t=1+1", "SOM", "ENG", "ST7060", 370, 160),
      record_line("\r=HYPERLINK(\"X\")", "SOM", "ENG", "ST7060", 370, 160),
      record_line("BATH", "SOM", "ENG", "ST7464", 374, 164),
      record_line("BATHFORD", "SOM", "ENG", "ST7966", 379, 166),
      record_line(std::string("NULTON\0EVIL", 11), "SOM", "ENG", "ST7464", 374,
                  164)};
  std::string damaged_file;
  for (const std::string& record : damaged_records) damaged_file += record;
  write_file(damaged_dir.file("parish.dat"), damaged_file);
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const bool damaged_read = c.refused_record >= 0;
    const std::string& folder = damaged_read ? damaged_dir.path : dir.path;
    RunResult r = run_program(folder, "", VELMORAN_TOOL_BIN, c.args);
    const std::string format =
        c.args.size() > 2 && c.args[c.args.size() - 2] == "--format"
            ? c.args.back()
            : "text";
    const bool lon_lat = format != "text" && format != "svg";
    EXPECT_EQ(r.status, c.status) << r.err;
    if (damaged_read) {
      // The damage of the record read, as the check words it, and the
      // advice to run the check.
      std::vector<std::string> damage;
      const size_t at = static_cast<size_t>(c.refused_record);
      record_damage(damaged_records.at(at).data(), c.refused_record,
                    "parish.dat", &damage);
      ASSERT_FALSE(damage.empty());
      EXPECT_EQ(r.err, "velmoran-gazetteer: " + damage[0] +
                           "; try velmoran-gazetteer check parish.dat\n");
      EXPECT_TRUE(safe_for_a_terminal(r.err)) << r.err;
    } else {
      EXPECT_EQ(r.err, c.status == 0 && lon_lat ? c.message + lon_lat_warning()
                                                : c.message);
    }
    EXPECT_EQ(files_in(folder), std::vector<std::string>{"parish.dat"});
    if (c.status != 0) {
      EXPECT_EQ(r.out, "");
      continue;
    }
    if (format == "json") {
      ASSERT_TRUE(json::accept(r.out)) << r.out;
      // Exactly the number given: what the user typed reads back.
      EXPECT_EQ(json::parse(r.out)["radius"].get<double>(), c.radius);
    } else if (format == "geojson") {
      ASSERT_TRUE(json::accept(r.out)) << r.out;
      json collection = json::parse(r.out);
      EXPECT_EQ(collection["radius"].get<double>(), c.radius);
      for (const json& feature : collection["features"]) {
        EXPECT_EQ(feature["properties"]["radius"].get<double>(), c.radius);
      }
    } else if (format == "geojsonseq") {
      std::vector<json> features = json_sequence(r.out);
      EXPECT_FALSE(features.empty());
      for (const json& feature : features) {
        EXPECT_EQ(feature["properties"]["radius"].get<double>(), c.radius);
      }
    } else if (format == "svg") {
      SvgDocument map = read_svg(r.out);
      ASSERT_TRUE(map.well_formed) << map.error;
      std::vector<const SvgElement*> circle = map.of_class("radius");
      ASSERT_EQ(circle.size(), 1u);
      double r_km = -1;
      EXPECT_TRUE(whole_number_text(circle[0]->attributes.at("r"), &r_km))
          << circle[0]->attributes.at("r");
      EXPECT_NEAR(r_km, c.radius_km, 0.001);
    } else if (format == "csv") {
      std::vector<CsvProblem> problems;
      std::vector<CsvRecord> records = parse_csv(r.out, &problems);
      EXPECT_TRUE(problems.empty());
      ASSERT_EQ(records.size(), 2u);
      EXPECT_EQ(records[1].fields.at(0), c.cell);
    } else {
      EXPECT_TRUE(safe_for_a_terminal(r.out)) << r.out;
      EXPECT_EQ(line_with(r.out, c.part), c.line) << r.out;
    }
  }
}

}  // namespace
