// The sample gazetteer and code list in use: the program, run on copies of
// data/parish.dat and data/chapman.txt, finds Bath and the places around it
// and shows the code list without its DOS line ends.
#include <gtest/gtest.h>

#include "expected_texts.h"
#include "harness.h"

namespace {

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";

class SampleGazetteer : public ::testing::Test {
 protected:
  TempDir dir;
  void SetUp() override {
    write_file(dir.file("parish.dat"), read_file(DATA + "parish.dat"));
    write_file(dir.file("chapman.txt"), read_file(DATA + "chapman.txt"));
  }
};

// Screen scrolling is switched off first (3, 1, 4), so that the only pause
// is the one after the list, whatever the number of rows.
const std::string SCROLLING_OFF = "3\n1\n4\n";

TEST_F(SampleGazetteer, ExactBathTenMilesListsThePlacesAroundBath) {
  RunResult r =
      run_program(dir.path, SCROLLING_OFF + "1\n1\nBATH\n10\n\n4\n0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // BATH is at 374,164 (ST7464). Distances in miles, 0.6214 to the km.
  const std::string found =
      expected::NUMBERED_HEADER +
      expected::numbered_row("  1", "SOM", "ENG", "ST7464", "BATH") +
      expected::NUMBERED_RULE + "\n" +
      "What distance (miles)? : " + "\nParishes within  10.00 miles are :\n\n" +
      expected::DISTANCE_HEADER;
  EXPECT_NE(r.out.find(found), std::string::npos);
  const std::string rows[] = {
      // 12 km east, 1 north: sqrt(145) km
      expected::distance_row("   7.5", "WIL", "ENG", "ST8665", "ATWORTH") +
          expected::distance_row("   0.0", "SOM", "ENG", "ST7464", "BATH") +
          // 5 east, 2 north: sqrt(29) km
          expected::distance_row("   3.3", "SOM", "ENG", "ST7966", "BATHFORD"),
      // 5 west, 1 north: sqrt(26) km
      expected::distance_row("   3.2", "SOM", "ENG", "ST6965", "CORSTON"),
      // 16 east, 1 south: sqrt(257) km
      expected::distance_row("  10.0", "WIL", "ENG", "ST9063", "MELKSHAM"),
  };
  for (const std::string& row : rows) {
    EXPECT_NE(r.out.find(row), std::string::npos) << row;
  }
  // Bristol (358,173) is 11.1 miles away.
  EXPECT_EQ(r.out.find("BRISTOL"), std::string::npos);
  // The list is followed by the pause, the output menu and the main menu.
  EXPECT_NE(r.out.find(expected::DISTANCE_RULE + expected::PAUSE +
                       expected::OUTPUT_MENU + "\n" + expected::main_menu()),
            std::string::npos);
}

TEST_F(SampleGazetteer, TheCodeListIsShownLineByLineWithoutCarriageReturns) {
  RunResult r = run_program(dir.path, SCROLLING_OFF + "4\n\n0\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  std::string shown = "\n";
  const std::string file = read_file(DATA + "chapman.txt");
  for (size_t at = 0; at < file.size();) {
    size_t end = file.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    shown += file.substr(at, end - at) + "\n";
    at = end + 2;
  }
  EXPECT_NE(r.out.find("Choose option 1 to 4, (0 to exit program) : " + shown +
                       expected::PAUSE + expected::main_menu()),
            std::string::npos);
}

}  // namespace
