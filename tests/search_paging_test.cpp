// The tables of matches on a terminal: where the pauses fall on windows of
// 25 and 12 rows, "s" ending the pauses of a sequential search, and an
// indexed search pausing whatever key is typed. Keys at a pause are single
// keystrokes, without RETURN.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "pty_session.h"
#include "search_fixtures.h"

namespace {

const std::string PAUSE_PROMPT = "--- Press RETURN > ";

// 50 parishes MILTON 01 to MILTON 50 between two that do not match.
std::string fifty_miltons() {
  std::vector<search::Place> places = {
      {"ASTON", "WAR", "WAR", "SP0889", " 408", " 289"}};
  for (int k = 1; k <= 50; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "MILTON %02d", k);
    places.push_back({name, "CAM", "CAM", "TL4762", " 447", " 262"});
  }
  places.push_back({"ZEAL MONACHORUM", "DEV", "DEV", "SS7203", " 272", " 103"});
  return search::gazetteer_of(places);
}

// Waits until the terminal is in the pause's no-echo, single-key mode.
void wait_for_key_mode(const PtySession& s) {
  for (int waited = 0; waited < 5000 && terminal_is_cooked(s); waited += 2) {
    usleep(2000);
  }
}

struct Paging {
  std::vector<int> rows_after_pauses;  // the row printed after each pause
  bool all_rows = false;               // rows 1 to 50 and the footer came
  int status = -1;
  bool cooked = false;  // the terminal's modes after the end
};

// Runs a search for MILTON of search type `type` on a window of `rows` rows,
// answers the n-th pause with keys[n] (the last key again when they run
// out), and, when `resize_to` is given, shrinks the window to it during the
// first pause. Then leaves the choice and the program.
Paging page_through(const std::string& type, int rows, const std::string& keys,
                    int resize_to = 0) {
  Paging paging;
  TempDir dir;
  write_file(dir.file("parish.dat"), fifty_miltons());
  PtySession s;
  if (!start_pty_session(&s, dir.path, rows)) return paging;
  size_t pos = 0;
  auto answer = [&](const std::string& text, const std::string& reply) {
    bool seen = wait_for_output(&s, text, pos);
    if (seen) pos = s.output.find(text, pos) + text.size();
    send_keys(&s, reply);
    return seen;
  };
  if (answer("(0 to exit program) : ", "2\n") &&
      answer("(1 - 4) : ", type + "\n") &&
      answer("(ENTER to end): ", "MILTON\n")) {
    // The program now stops at a pause or, after the table, at narrowing.
    for (size_t n = 0; n < 60; ++n) {
      size_t pause = std::string::npos;
      for (int waited = 0; waited < 10000; waited += 50) {
        if (wait_for_output(&s, PAUSE_PROMPT, pos, 50)) {
          pause = s.output.find(PAUSE_PROMPT, pos);
          break;
        }
        if (s.output.find(expected::NARROW_PROMPT, pos) != std::string::npos) {
          break;
        }
      }
      if (pause == std::string::npos) break;
      if (resize_to > 0 && n == 0) set_window_rows(&s, resize_to);
      // A key typed before the pause has switched the terminal to single
      // keystrokes would be echoed by the terminal itself.
      wait_for_key_mode(s);
      send_keys(&s,
                std::string(1, keys[n < keys.size() ? n : keys.size() - 1]));
      // The blanking of the prompt, then the row that ended the page.
      size_t after = pause + expected::PAUSE.size();
      if (!wait_for_output(&s, " |", after)) break;
      bool blanked =
          s.output.compare(pause, expected::PAUSE.size(), expected::PAUSE) == 0;
      paging.rows_after_pauses.push_back(
          blanked && s.output[after] == '|'
              ? std::atoi(s.output.substr(after + 1, 3).c_str())
              : -1);
      pos = after;
    }
    std::string last_row = "| 50 | CAM (CAM) | TL4762 | " +
                           expected::padded_name("MILTON 50") + "     |\r\n" +
                           expected::NUMBERED_RULE.substr(0, 79) + "\r\n";
    paging.all_rows = wait_for_output(&s, last_row, pos) &&
                      s.output.find("| 51 |") == std::string::npos;
    if (answer(expected::NARROW_PROMPT, "\n") &&
        answer("Please pick 1 - 50 : ", "0\n") &&
        answer("(ENTER to end): ", "\n") &&
        answer("(0 to exit program) : ", "0\n") && wait_for_exit(&s)) {
      paging.status = s.status;
      paging.cooked = terminal_is_cooked(s);
    }
  }
  close_pty_session(&s);
  return paging;
}

struct PagingCase {
  std::string type;  // 2 substring (sequential), 3 start of name (indexed)
  int rows;
  std::string keys;
  std::vector<int> expected_rows;
};

void check_paging(const std::vector<PagingCase>& cases) {
  for (const PagingCase& c : cases) {
    SCOPED_TRACE("type " + c.type + ", " + std::to_string(c.rows) +
                 " rows, keys \"" + c.keys + "\"");
    Paging paging = page_through(c.type, c.rows, c.keys);
    EXPECT_EQ(paging.rows_after_pauses, c.expected_rows);
    EXPECT_TRUE(paging.all_rows);
    EXPECT_EQ(paging.status, 0);
    EXPECT_TRUE(paging.cooked);
  }
}

TEST(SearchPaging, ASequentialSearchPausesBeforeRows22And43) {
  check_paging({
      {"2", 25, "\r", {22, 43}},
      {"2", 25, "x", {22, 43}},
      // Only "s" means anything to the sequential search.
      {"2", 25, "q", {22, 43}},
      {"2", 25, "c", {22, 43}},
      {"2", 25, "S", {22, 43}},
  });
}

TEST(SearchPaging, SAtThePauseEndsThePausesOfASequentialSearch) {
  check_paging({
      {"2", 25, "s", {22}},
      {"2", 12, "s", {9}},
      {"2", 12, "qs", {9, 17}},
  });
}

TEST(SearchPaging, PagesFollowTheWindowsRows) {
  // 12 rows: a page of 8 rows, so pauses before rows 9, 17, 25, ...
  check_paging({
      {"2", 12, "\r", {9, 17, 25, 33, 41, 49}},
      {"3", 12, "\r", {9, 17, 25, 33, 41, 49}},
  });
}

TEST(SearchPaging, TheWindowsRowsAreAskedForAtEveryRow) {
  // Shrunk from 25 to 12 rows at the first pause: the next pages hold 8.
  Paging paging = page_through("2", 25, "\r", 12);
  EXPECT_EQ(paging.rows_after_pauses, (std::vector<int>{22, 30, 38, 46}));
  EXPECT_TRUE(paging.all_rows);
  EXPECT_EQ(paging.status, 0);
}

TEST(SearchPaging, AnIndexedSearchPausesWhateverKeyIsTyped) {
  check_paging({
      {"3", 25, "s", {22, 43}},
      {"3", 25, "q", {22, 43}},
      {"3", 25, "c", {22, 43}},
      {"3", 25, "\r", {22, 43}},
  });
}

}  // namespace
