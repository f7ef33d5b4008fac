#include "console/pause.h"

#include <gtest/gtest.h>

#include <string>

#include "expected_texts.h"
#include "harness.h"

namespace {

TEST(PressReturn, ReturnsTheKeyAndBlanksThePrompt) {
  // From a file or a pipe the key is the first byte of the next line; the
  // rest of that line goes with it.
  std::string out;
  int keys[5];
  {
    ScriptedStdin input("q\nQuit\n\n\xe9\n");
    CapturedStdout captured;
    for (int& key : keys) key = press_return();
    out = captured.finish();
  }
  EXPECT_EQ(keys[0], 'q');
  EXPECT_EQ(keys[1], 'Q');
  EXPECT_EQ(keys[2], 13);
  EXPECT_EQ(keys[3], 0xe9);
  EXPECT_EQ(keys[4], 0);  // the end of input ends the pause at once
  std::string five;
  for (int i = 0; i < 5; ++i) five += expected::PAUSE;
  EXPECT_EQ(out, five);
}

}  // namespace
