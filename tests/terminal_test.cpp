// The program on a pseudo-terminal: a pause takes one unechoed keystroke
// without RETURN, escape sequences are consumed whole, the page length
// follows the window, and the terminal's modes survive a normal end, the
// signals that end the program during a pause, and a stop and continue.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "expected_texts.h"
#include "harness.h"
#include "pty_session.h"
#include "sanitizer_build.h"
#include "surrounding_fixtures.h"

namespace {

const std::string MENU_PROMPT = "Choose option 1 to 4, (0 to exit program) : ";
const std::string PAUSE_PROMPT = "--- Press RETURN > ";

// The program's text as the terminal shows it: every line feed goes out as
// CR LF.
std::string on_terminal(const std::string& text) {
  std::string shown;
  for (char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  return shown;
}

// Waits until the program has switched the terminal to single keystrokes.
bool wait_for_key_mode(const PtySession& s) {
  for (int i = 0; i < 500; ++i) {
    if (!terminal_is_cooked(s)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Starts the program in `dir` on a window of `rows` and waits for the menu.
void start(PtySession* s, const TempDir& dir, int rows = 25) {
  ASSERT_TRUE(start_pty_session(s, dir.path, rows));
  ASSERT_TRUE(wait_for_output(s, MENU_PROMPT));
}

// Chooses 4 (no chapman.txt in `dir`, so only the final pause comes) and
// waits for the pause; returns where it begins in the output.
size_t reach_pause(PtySession* s) {
  size_t from = s->output.size();
  send_keys(s, "4\n");
  EXPECT_TRUE(wait_for_output(s, PAUSE_PROMPT, from));
  EXPECT_TRUE(wait_for_key_mode(*s));
  return s->output.find(PAUSE_PROMPT, from);
}

// Ends the program with 0 at the main menu and checks that it went cleanly.
void finish(PtySession* s) {
  send_keys(s, "0\n");
  ASSERT_TRUE(wait_for_exit(s));
  EXPECT_EQ(s->status, 0);
  EXPECT_EQ(s->term_signal, 0);
  EXPECT_TRUE(terminal_is_cooked(*s));
  EXPECT_EQ(s->output.find("Must be in the range"), std::string::npos);
}

// Sends `key` at the pause of a fresh session: the prompt is blanked out and
// the main menu follows at once, with nothing of the key on the screen, and
// nothing of it is left for the menu's answer.
void expect_key_ends_the_pause_cleanly(const std::string& key) {
  SCOPED_TRACE(testing::PrintToString(key));
  TempDir dir;
  PtySession s;
  start(&s, dir);
  size_t at = reach_pause(&s);
  send_keys(&s, key);
  ASSERT_TRUE(wait_for_output(&s, MENU_PROMPT, at));
  EXPECT_EQ(s.output.substr(at),
            expected::PAUSE + on_terminal(expected::main_menu()));
  finish(&s);
  close_pty_session(&s);
}

TEST(TerminalPause, OneUnechoedKeystrokeEndsItWithoutReturn) {
  for (const char* key : {"x", "q", " ", "\r", "\n", "\xc3\xa9"}) {
    expect_key_ends_the_pause_cleanly(key);
  }
}

TEST(TerminalPause, EscapeSequenceIsConsumedWhole) {
  // Cursor and function keys in their usual forms, F1 and F5 of the Linux
  // console, that key's start alone, and ESC alone.
  for (const char* key : {"\x1b[A", "\x1bOB", "\x1b[15~", "\x1b[1;5C", "\x1bOP",
                          "\x1b[6~", "\x1b[[A", "\x1b[[E", "\x1b[[", "\x1b"}) {
    expect_key_ends_the_pause_cleanly(key);
  }
}

TEST(TerminalPause, KeysTypedAheadAreNeitherLostNorReordered) {
  // Typed all at once at the menu: the line chooses 4, the key ends the pause
  // and the last line answers the menu again. Then the same typed at the
  // pause itself.
  for (bool at_the_pause : {false, true}) {
    SCOPED_TRACE(at_the_pause ? "at the pause" : "at the menu");
    TempDir dir;
    PtySession s;
    start(&s, dir);
    if (at_the_pause) {
      reach_pause(&s);
      send_keys(&s, "x0\n");
    } else {
      send_keys(&s, "4\nx0\n");
    }
    ASSERT_TRUE(wait_for_exit(&s));
    EXPECT_EQ(s.status, 0);
    EXPECT_TRUE(terminal_is_cooked(s));
    EXPECT_EQ(count_occurrences(s.output, MENU_PROMPT), 2);
    EXPECT_EQ(count_occurrences(s.output, PAUSE_PROMPT), 1);
    EXPECT_EQ(s.output.find("Must be in the range"), std::string::npos);
    close_pty_session(&s);
  }
}

TEST(TerminalPause, AnswersTypedRightAfterAConsoleFunctionKeyArriveWhole) {
  // At the pause after a list of surrounding parishes, the key and the
  // output menu's answers come in one burst: the key takes its own bytes
  // only, and the choice of a report and its file name reach the menu whole.
  // After ESC [ [ a digit cannot end the key, so it is the answer's.
  struct Case {
    const char* what;
    const char* key;
  } cases[] = {
      {"F1", "\x1b[[A"}, {"F5", "\x1b[[E"}, {"ESC [ [ and a digit", "\x1b[["}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir.file("parish.dat"), surrounding::small_gazetteer());
    PtySession s;
    start(&s, dir);
    size_t from = s.output.size();
    send_keys(&s, surrounding::choose_exact("CENTRE") + "3\n");
    ASSERT_TRUE(wait_for_output(&s, PAUSE_PROMPT, from));
    ASSERT_TRUE(wait_for_key_mode(s));
    size_t at = s.output.find(PAUSE_PROMPT, from);
    send_keys(&s, std::string(c.key) + "2\nnear.txt\n");
    const std::string written = "Writing to file near.txt...Done.\n";
    ASSERT_TRUE(
        wait_for_output(&s, on_terminal(written + expected::OUTPUT_MENU), at));
    EXPECT_EQ(s.output.substr(at),
              expected::PAUSE + on_terminal(expected::OUTPUT_MENU + "\n" +
                                            "Please type the file name : " +
                                            written + expected::OUTPUT_MENU));
    EXPECT_TRUE(file_exists(dir.file("near.txt")));
    send_keys(&s, "4\n");
    ASSERT_TRUE(wait_for_output(&s, MENU_PROMPT, at));
    finish(&s);
    close_pty_session(&s);
  }
}

TEST(TerminalPause, ReturnEndsEveryPauseOfTheChapmanList) {
  TempDir dir;
  std::string chapman;
  for (int i = 1; i <= 30; ++i) chapman += "LINE " + std::to_string(i) + "\r\n";
  write_file(dir.file("chapman.txt"), chapman);
  PtySession s;
  start(&s, dir);
  size_t from = s.output.size();
  send_keys(&s, "4\n");
  ASSERT_TRUE(wait_for_output(&s, "LINE 23\r\n" + PAUSE_PROMPT, from));
  ASSERT_TRUE(wait_for_key_mode(s));
  send_keys(&s, "\r");
  ASSERT_TRUE(wait_for_output(&s, "LINE 30\r\n" + PAUSE_PROMPT, from));
  ASSERT_TRUE(wait_for_key_mode(s));
  send_keys(&s, "\r");
  ASSERT_TRUE(wait_for_output(&s, MENU_PROMPT, from));
  std::string shown = "\n";
  for (int i = 1; i <= 30; ++i) {
    shown += "LINE " + std::to_string(i) + "\n";
    if (i == 23) shown += expected::PAUSE;
  }
  EXPECT_NE(s.output.find(on_terminal(shown) + expected::PAUSE +
                          on_terminal(expected::main_menu())),
            std::string::npos);
  finish(&s);
  close_pty_session(&s);
}

std::string newton(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "NEWTON %02d", i);
  return name;
}

std::string newton_row(int i) {
  char number[8];
  std::snprintf(number, sizeof number, "%3d", i);
  return on_terminal(
      expected::numbered_row(number, "NTH", "NTH", "SP0000", newton(i)));
}

TEST(TerminalPaging, PageLengthFollowsTheWindow) {
  TempDir dir;
  std::vector<FixtureParish> parishes = {
      {"ABBOTSLEY", "HUN", "HUN", "TL2256", 100, 200}};
  for (int i = 1; i <= 50; ++i) {
    parishes.push_back({newton(i), "NTH", "NTH", "SP0000", 100 + i, 210});
  }
  write_gazetteer(dir.file("parish.dat"), parishes);
  PtySession s;
  start(&s, dir);
  size_t from = s.output.size();
  send_keys(&s, "1\n2\nNEWTON\n");
  // 25 rows: the first page holds 21 rows.
  ASSERT_TRUE(wait_for_output(&s, PAUSE_PROMPT, from));
  ASSERT_TRUE(wait_for_key_mode(s));
  EXPECT_NE(s.output.find(newton_row(21) + PAUSE_PROMPT, from),
            std::string::npos);
  // 12 rows from here on: 8 rows to a page.
  set_window_rows(&s, 12);
  for (int pause_before : {30, 38, 46}) {
    size_t at = s.output.size();
    send_keys(&s, " ");
    ASSERT_TRUE(wait_for_output(&s, PAUSE_PROMPT, at)) << pause_before;
    ASSERT_TRUE(wait_for_key_mode(s));
  }
  size_t at = s.output.size();
  send_keys(&s, " ");
  ASSERT_TRUE(wait_for_output(&s, expected::NARROW_PROMPT, at));
  std::string table = s.output.substr(from);
  for (int pause_before : {22, 30, 38, 46}) {
    SCOPED_TRACE(pause_before);
    EXPECT_NE(table.find(newton_row(pause_before - 1) + expected::PAUSE +
                         newton_row(pause_before)),
              std::string::npos);
  }
  EXPECT_EQ(count_occurrences(table, expected::PAUSE), 4);
  EXPECT_NE(
      table.find(newton_row(50) + on_terminal(expected::NUMBERED_RULE + "\n")),
      std::string::npos);
  send_keys(&s, "\n");
  ASSERT_TRUE(wait_for_output(&s, "Please pick 1 - 50 : ", at));
  at = s.output.size();
  send_keys(&s, "0\n");
  ASSERT_TRUE(wait_for_output(&s, MENU_PROMPT, at));
  finish(&s);
  close_pty_session(&s);
}

TEST(TerminalModes, RestoredAfterANormalEndFollowingAPause) {
  TempDir dir;
  PtySession s;
  start(&s, dir);
  reach_pause(&s);
  EXPECT_FALSE(terminal_is_cooked(s));
  send_keys(&s, "k");
  ASSERT_TRUE(wait_for_output(&s, MENU_PROMPT, s.output.size()));
  finish(&s);
  close_pty_session(&s);
}

TEST(TerminalModes, RestoredWhenASignalEndsThePause) {
#ifdef VELMORAN_UNDER_THREAD_SANITIZER
  GTEST_SKIP() << "ThreadSanitizer holds back the signal that the handler "
                  "raises again, so the program under it does not end";
#endif
  struct Case {
    const char* how;
    int sig;
    bool typed;  // Ctrl-C typed at the keyboard rather than sent by kill()
  } cases[] = {{"Ctrl-C", SIGINT, true},    {"SIGINT", SIGINT, false},
               {"SIGTERM", SIGTERM, false}, {"SIGHUP", SIGHUP, false},
               {"Ctrl-\\", SIGQUIT, true},  {"SIGQUIT", SIGQUIT, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    PtySession s;
    start(&s, dir);
    reach_pause(&s);
    ASSERT_FALSE(terminal_is_cooked(s));
    if (c.typed) {
      send_keys(&s, c.sig == SIGINT ? "\x03" : "\x1c");
    } else {
      kill(s.pid, c.sig);
    }
    ASSERT_TRUE(wait_for_exit(&s));
    EXPECT_EQ(s.term_signal, c.sig);
    EXPECT_TRUE(terminal_is_cooked(s));
    close_pty_session(&s);
  }
}

// The state letter of a process as /proc shows it: 'T' while it is stopped.
char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t after_name = line.rfind(')');
  if (after_name == std::string::npos || after_name + 2 >= line.size()) {
    return '?';
  }
  return line[after_name + 2];
}

bool wait_for_state(pid_t pid, char state) {
  for (int i = 0; i < 500; ++i) {
    if (process_state(pid) == state) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(TerminalModes, GivenBackWhileStoppedAtAPauseAndTakenUpAgainAfter) {
#ifdef VELMORAN_UNDER_THREAD_SANITIZER
  GTEST_SKIP() << "ThreadSanitizer holds back the signal that the handler "
                  "raises again, so the program under it does not end";
#endif
  // As under a shell with job control: Ctrl-Z typed, or SIGTSTP sent, then
  // SIGCONT as "fg" sends it.
  for (bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "Ctrl-Z" : "SIGTSTP");
    TempDir dir;
    PtySession s;
    ASSERT_TRUE(start_pty_job(&s, dir.path, 25));
    ASSERT_TRUE(wait_for_output(&s, MENU_PROMPT));
    reach_pause(&s);
    ASSERT_FALSE(terminal_is_cooked(s));
    if (typed) {
      send_keys(&s, "\x1a");
    } else {
      kill(s.program_pid, SIGTSTP);
    }
    ASSERT_TRUE(wait_for_state(s.program_pid, 'T'));
    // Stopped: the terminal has the modes it had before the pause.
    EXPECT_TRUE(terminal_is_cooked(s));
    drain_output(&s, 100);
    size_t from = s.output.size();
    kill(s.program_pid, SIGCONT);
    // Continued: the pause takes single keystrokes again and shows its
    // prompt again; one key ends it and nothing of it is left over.
    ASSERT_TRUE(wait_for_output(&s, PAUSE_PROMPT, from));
    ASSERT_TRUE(wait_for_key_mode(s));
    EXPECT_TRUE(wait_for_state(s.program_pid, 'S'));
    send_keys(&s, "#");
    ASSERT_TRUE(wait_for_output(&s, MENU_PROMPT, from));
    size_t prompt = s.output.rfind(PAUSE_PROMPT);
    ASSERT_GE(prompt, from);
    EXPECT_EQ(s.output.substr(prompt),
              expected::PAUSE + on_terminal(expected::main_menu()));
    EXPECT_EQ(s.output.find('#', from), std::string::npos);
    finish(&s);
    close_pty_session(&s);
  }
}

}  // namespace
