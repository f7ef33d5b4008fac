// Damaged data files and odd answers, one table of cases, each with the
// outcome it must have: a gazetteer missing, empty, cut short, with the wrong
// line ends, out of order or with junk in its fields; a Chapman list missing,
// empty or with long DOS lines; answers that are long, end in CR LF, hold
// numbers beyond 32 bits or distances that are no finite number.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "surrounding_fixtures.h"

namespace {

using expected::main_menu;
using expected::PAUSE;

const std::string REFUSED_DISTANCE =
    "Invalid numerical input; please try again (0 to exit) : ";

std::string record(const std::string& name) {
  return record_line(name, "AAA", "BBB", "TQ0000", 100, 200);
}

std::string row(int number, const std::string& name) {
  char field[8];
  std::snprintf(field, sizeof field, "%3d", number);
  return expected::numbered_row(field, "AAA", "BBB", "TQ0000", name);
}

// What a substring search writes from its "Searching..." line to the end of
// its table, for the rows given.
std::string search_table(const std::vector<std::string>& rows) {
  std::string text = expected::SEARCHING + expected::NUMBERED_HEADER;
  for (const std::string& r : rows) text += r;
  return rows.empty() ? text : text + expected::NUMBERED_RULE + "\n";
}

bool contains(const std::string& text, const std::string& piece) {
  return text.find(piece) != std::string::npos;
}

// The centre session of the small gazetteer with `answer` refused at the
// distance prompt before 3 is typed, up to the main menu.
std::string centre_after_refusal() {
  std::string shown = surrounding::centre_within_3_miles().output;
  const std::string prompt = surrounding::distance_prompt("miles");
  shown.insert(shown.find(prompt) + prompt.size(), REFUSED_DISTANCE);
  return shown + "\n" + main_menu();
}

struct Case {
  const char* what;
  std::optional<std::string> gazetteer;  // parish.dat, or none
  std::optional<std::string> chapman;    // chapman.txt, or none
  std::string input;
  std::function<void(const RunResult&)> check;  // standard error without
                                                // the start-up warning
  // The start-up warning about parish.dat in the run's folder, if any.
  std::function<std::string(const std::string&)> warning = {};
};

void expect_ends_cleanly(const RunResult& r) {
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.term_signal, 0);
  EXPECT_EQ(r.err, "");
  const std::string tail = main_menu();
  ASSERT_GE(r.out.size(), tail.size());
  EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

TEST(BadInput, EveryDamagedFileAndOddAnswerHasItsOutcome) {
  const std::string three =
      record("PARISH ONE") + record("PARISH THREE") + record("PARISH TWO");
  std::string lf_only = three;
  for (size_t at; (at = lf_only.find("\r\n")) != std::string::npos;) {
    lf_only.erase(at, 1);
  }
  std::string junk = record("AB") + record("JUNK");
  junk[2] = '\0';  // "AB\0" and then "CD": the name reads as AB
  junk.replace(3, 2, "CD");
  junk[67 + 45] = '\xff';  // a county code byte outside ASCII
  junk[67 + 46] = '\x01';
  const std::string substring_search = "1\n2\nPARISH\n";
  const std::string small = surrounding::small_gazetteer();
  const std::string to_distance = surrounding::choose_exact("CENTRE");

  const std::vector<Case> cases = {
      {"parish.dat missing", std::nullopt, std::nullopt, "1\n1\nCENTRE\n\n",
       [](const RunResult& r) {
         EXPECT_EQ(r.err, expected::MISSING_GAZETTEER);
         EXPECT_EQ(r.status, 255);
         ASSERT_GE(r.out.size(), PAUSE.size());
         EXPECT_EQ(r.out.substr(r.out.size() - PAUSE.size()), PAUSE);
       },
       expected::no_gazetteer_warning},
      {"parish.dat empty", "", std::nullopt, "1\n2\nA\n0\n",
       [](const RunResult& r) {
         // The header alone, and the command ends.
         expect_ends_cleanly(r);
         EXPECT_TRUE(contains(r.out, search_table({}) + main_menu()));
       },
       expected::empty_gazetteer_warning},
      {"parish.dat of one byte", "A", std::nullopt, "1\n2\nZZZ\n0\n",
       [](const RunResult& r) {
         expect_ends_cleanly(r);
         EXPECT_TRUE(contains(r.out, search_table({}) + main_menu()));
       },
       [](const std::string& dir) {
         return expected::torn_gazetteer_warning(dir, 1);
       }},
      {"parish.dat cut short in its last record",
       three + record("PARISH ZERO").substr(0, 30), std::nullopt,
       substring_search + "0\n0\n",
       [](const RunResult& r) {
         expect_ends_cleanly(r);
         EXPECT_TRUE(contains(
             r.out, expected::NUMBERED_HEADER + row(1, "PARISH ONE") +
                        row(2, "PARISH THREE") + row(3, "PARISH TWO")));
       },
       [](const std::string& dir) {
         return expected::torn_gazetteer_warning(dir, 3 * 67 + 30);
       }},
      {"parish.dat with LF line ends", lf_only, std::nullopt,
       substring_search + "0\n0\n",
       [](const RunResult& r) {
         // The first record still stands at byte 0.
         expect_ends_cleanly(r);
         EXPECT_TRUE(
             contains(r.out, expected::NUMBERED_HEADER + row(1, "PARISH ONE")));
       },
       [](const std::string& dir) {
         return expected::torn_gazetteer_warning(dir, 3 * 66);
       }},
      {"parish.dat out of order",
       record("PARISH TWO") + record("PARISH ONE") + record("PARISH THREE"),
       std::nullopt, "1\n2\nONE\n0\n0\n",
       [](const RunResult& r) {
         // The sequential search reads every record, wherever it stands.
         expect_ends_cleanly(r);
         EXPECT_TRUE(contains(r.out, search_table({row(1, "PARISH ONE")})));
       }},
      {"parish.dat with NUL and junk bytes in its fields", junk, std::nullopt,
       "2\n2\nCD\nAB\nAB\n\n0\n",
       [](const RunResult& r) {
         // A zero byte ends the name: CD is not in it, AB is.
         expect_ends_cleanly(r);
         EXPECT_TRUE(contains(r.out, search_table({}) + expected::NO_MATCHES));
         EXPECT_EQ(count_occurrences(r.out, expected::NO_MATCHES), 1);
         EXPECT_TRUE(contains(r.out, ">>> Specify second parish:\n"));
       }},
      {"chapman.txt missing", small, std::nullopt, "4\n\n0\n",
       [](const RunResult& r) {
         EXPECT_EQ(r.err, "\nError: cannot find file chapman.txt\n");
         EXPECT_EQ(r.out, main_menu() + PAUSE + main_menu());
         EXPECT_EQ(r.status, 0);
       }},
      {"chapman.txt empty", small, "", "4\n\n0\n",
       [](const RunResult& r) {
         EXPECT_EQ(r.out, main_menu() + "\n" + PAUSE + main_menu());
         EXPECT_EQ(r.err, "");
       }},
      {"chapman.txt with lines of 150 characters and CR LF", small,
       std::string(150, 'A') + "\r\nBDF Bedfordshire\r\n", "4\n\n0\n",
       [](const RunResult& r) {
         EXPECT_EQ(r.out, main_menu() + "\n" + std::string(99, 'A') + "\n" +
                              std::string(51, 'A') + "\nBDF Bedfordshire\n" +
                              PAUSE + main_menu());
         EXPECT_EQ(r.err, "");
       }},
      {"an answer of 150 characters", small, std::nullopt,
       std::string(150, '3') + "\n3\n4\n0\n",
       [](const RunResult& r) {
         // One refused answer, then the configuration menu.
         EXPECT_EQ(r.out, main_menu() + expected::range_message(1, 4) +
                              expected::config_menu("on", "alphabetical order",
                                                    "miles") +
                              main_menu());
       }},
      {"answers ending in CR LF", small, std::nullopt, "3\r\n3\r\n4\r\n0\r\n",
       [](const RunResult& r) {
         EXPECT_EQ(
             r.out,
             main_menu() +
                 expected::config_menu("on", "alphabetical order", "miles") +
                 expected::config_menu("on", "alphabetical order", "km") +
                 main_menu());
       }},
      {"a name ending in CR LF", small, std::nullopt,
       "1\n1\nCENTRE\r\n3\r\n\n4\n0\n",
       [](const RunResult& r) {
         EXPECT_EQ(r.out, surrounding::centre_within_3_miles().output + "\n" +
                              main_menu());
       }},
      {"menu numbers beyond 32 bits", small, std::nullopt,
       "4294967299\n-4294967295\n0\n",
       [](const RunResult& r) {
         // Neither wraps round to 3 or 1.
         EXPECT_EQ(r.out, main_menu() + expected::range_message(1, 4) +
                              expected::range_message(1, 4));
         EXPECT_EQ(r.status, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.gazetteer) write_file(dir.file("parish.dat"), *c.gazetteer);
    if (c.chapman) write_file(dir.file("chapman.txt"), *c.chapman);
    RunResult r = run_program(dir.path, c.input);
    const std::string warning = c.warning ? c.warning(dir.path) : "";
    EXPECT_EQ(r.err.substr(0, warning.size()), warning);
    r.err.erase(0, warning.size());
    c.check(r);
  }
  // Distances that are no finite number, in kilometres or as typed.
  for (const char* distance : {"inf", "-inf", "infinity", "nan", "NaN", "1e999",
                               "1.5e308", "1.7e308"}) {
    SCOPED_TRACE(distance);
    TempDir dir;
    write_file(dir.file("parish.dat"), small);
    RunResult r =
        run_program(dir.path, to_distance + distance + "\n3\n\n4\n0\n");
    EXPECT_EQ(r.out, centre_after_refusal());
    EXPECT_EQ(r.status, 0);
  }
}

}  // namespace
