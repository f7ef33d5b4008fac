#include "texts/message_text.h"

#include <gtest/gtest.h>

namespace {

TEST(Counted, OneAndMany) {
  EXPECT_EQ(counted(0, "record", "records"), "0 records");
  EXPECT_EQ(counted(1, "record", "records"), "1 record");
  EXPECT_EQ(counted(2, "problem", "problems"), "2 problems");
}

}  // namespace
