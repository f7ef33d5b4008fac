#include "texts/message_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(Counted, OneAndMany) {
  EXPECT_EQ(counted(0, "record", "records"), "0 records");
  EXPECT_EQ(counted(1, "record", "records"), "1 record");
  EXPECT_EQ(counted(2, "problem", "problems"), "2 problems");
}

// The words of a failed read of parish.dat or chapman.txt, with the
// system's reason.
TEST(ReadErrorLine, NamesTheFileAndTheReason) {
  EXPECT_EQ(read_error_line("parish.dat", EIO),
            "Error reading parish.dat: Input/output error\n");
  EXPECT_EQ(read_error_line("chapman.txt", EISDIR),
            "Error reading chapman.txt: Is a directory\n");
}

}  // namespace
