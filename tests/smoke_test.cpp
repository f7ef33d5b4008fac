// A first whole-program check of the harnesses themselves: the program starts
// and ends on 0, by pipe and on a terminal.
#include <gtest/gtest.h>

#include "expected_texts.h"
#include "harness.h"
#include "pty_session.h"

TEST(Smoke, ZeroAtTheFirstMenuEndsTheProgram) {
  TempDir dir;
  RunResult r = run_program(dir.path, "0\n");
  EXPECT_EQ(r.out, expected::main_menu());
  EXPECT_EQ(r.err, expected::no_gazetteer_warning(dir.path));
  EXPECT_EQ(r.status, 0);
}

TEST(Smoke, ZeroOnATerminalEndsTheProgram) {
  TempDir dir;
  PtySession s;
  ASSERT_TRUE(start_pty_session(&s, dir.path, 25));
  ASSERT_TRUE(wait_for_output(&s, "(0 to exit program) : "));
  send_keys(&s, "0\n");
  ASSERT_TRUE(wait_for_exit(&s));
  EXPECT_EQ(s.status, 0);
  EXPECT_TRUE(terminal_is_cooked(s));
  close_pty_session(&s);
}
