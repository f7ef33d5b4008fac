/*
 * Exercises the list operations on parishes made by decoding record lines, so names carry the
 * padding that real records have. Most tests build a list, compare trimmed names in chain order
 * and check the links separately from the contents, because copying and swapping must change only
 * the contents. Each test frees the list it built.
 */
#include "gazetteer/parish_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gazetteer/record.h"
#include "harness.h"

namespace {

Parish parish(const std::string& name, int x, int y) {
  Parish p;
  // decode_record leaves the link alone, so it is set here.
  p.next = nullptr;
  decode_record(
      record_line(name, "CTY", "CT2", "SU" + std::to_string(x), x, y).data(),
      &p);
  return p;
}

std::string trimmed(const Parish& p) {
  std::string s = p.name;
  // For a name of blanks only, find_last_not_of gives npos; adding 1 wraps to 0 and the result is
  // empty.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

std::vector<std::string> names(const Parish* head) {
  std::vector<std::string> out;
  for (; head != nullptr; head = head->next) out.push_back(trimmed(*head));
  return out;
}

void expect_same_data(const Parish& a, const Parish& b) {
  // Compares the whole array, bytes after a NUL included; the other texts are compared only up to
  // their NUL.
  EXPECT_EQ(std::memcmp(a.name, b.name, sizeof a.name), 0);
  EXPECT_STREQ(a.county, b.county);
  EXPECT_STREQ(a.county2, b.county2);
  EXPECT_STREQ(a.map_ref, b.map_ref);
  EXPECT_EQ(a.grid_x, b.grid_x);
  EXPECT_EQ(a.grid_y, b.grid_y);
  EXPECT_EQ(a.grid_known, b.grid_known);
}

TEST(ParishList, FillInPlaceClearsTheLinkAndAppendReplacesIt) {
  Parish stray = parish("STRAY", 0, 0);
  Parish* head = new_parish_node();
  // A stale link shows that mode 1 clears it. `stray` is on the stack, so it must be out of the
  // chain before free_parish_list runs.
  head->next = &stray;
  add_parish(head, parish("ONE", 1, 1), 1);
  EXPECT_EQ(head->next, nullptr);
  EXPECT_EQ(trimmed(*head), "ONE");

  head->next = &stray;
  add_parish(head, parish("TWO", 2, 2), 0);
  ASSERT_NE(head->next, &stray);
  ASSERT_NE(head->next, nullptr);
  EXPECT_EQ(head->next->next, nullptr);
  EXPECT_EQ(names(head), (std::vector<std::string>{"ONE", "TWO"}));
  expect_same_data(*head->next, parish("TWO", 2, 2));
  free_parish_list(head);
}

TEST(ParishList, CopyKeepsTheLinkAndSharesNoText) {
  Parish a = parish("ALPHA", 1, 2);
  Parish b = parish("BETA", -3, 4);
  // Decoding set the flag to true in both, so only a copied flag can make them equal.
  b.grid_known = false;
  // A link to itself is a non-null value that the copy would visibly disturb.
  a.next = &a;
  copy_parish(&a, b);
  EXPECT_EQ(a.next, &a);
  expect_same_data(a, b);
  // The texts are arrays inside the node, so changing the source afterwards must not reach the
  // copy.
  b.name[0] = 'Z';
  EXPECT_EQ(a.name[0], 'B');
}

TEST(ParishList, BuilderFillsTheHeadThenAppendsAtTheTail) {
  ListBuilder builder;
  Parish working = parish("FIRST", 1, 1);
  append_parish(&builder, working);
  ASSERT_NE(builder.head, nullptr);
  EXPECT_EQ(builder.tail, builder.head);
  EXPECT_EQ(builder.head->next, nullptr);
  EXPECT_EQ(builder.count, 1);

  // The working record is reused, as a scan does; the nodes keep their own.
  for (const char* name : {"SECOND", "THIRD", "FOURTH"}) {
    working = parish(name, 2, 2);
    append_parish(&builder, working);
    EXPECT_EQ(builder.tail->next, nullptr);
    EXPECT_EQ(trimmed(*builder.tail), name);
  }
  // Spoils the last source as well; a node that shared its text would now show X's instead of
  // FOURTH.
  std::memset(working.name, 'X', NAME_WIDTH);
  EXPECT_EQ(builder.count, 4);
  EXPECT_EQ(count_parishes(builder.head), 4);
  EXPECT_EQ(names(builder.head),
            (std::vector<std::string>{"FIRST", "SECOND", "THIRD", "FOURTH"}));
  free_parish_list(builder.head);
}

TEST(ParishList, SwapExchangesContentsAndKeepsTheLinks) {
  ListBuilder builder;
  for (const char* name : {"A", "B", "C"}) {
    // The letter's code serves as grid_x, 65 for A and 67 for C, so a swap shows in the
    // coordinates as well as in the names.
    append_parish(&builder, parish(name, name[0], 0));
  }
  Parish* first = builder.head;
  Parish* second = first->next;
  Parish* third = second->next;
  // Only this node is unknown, so the flag must turn up in `first` after the swap.
  third->grid_known = false;

  swap_parishes(first, third);
  EXPECT_EQ(builder.head, first);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->next, third);
  EXPECT_EQ(third->next, nullptr);
  // The walk meets the same three nodes in the same order; only the contents of the two ends have
  // changed places.
  EXPECT_EQ(names(builder.head), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(first->grid_x, 'C');
  EXPECT_FALSE(first->grid_known);
  EXPECT_TRUE(third->grid_known);
  EXPECT_EQ(third->grid_x, 'A');

  // With itself: nothing changes, the link included.
  Parish before = *second;
  swap_parishes(second, second);
  expect_same_data(*second, before);
  EXPECT_EQ(second->next, third);
  EXPECT_EQ(count_parishes(builder.head), 3);
  free_parish_list(builder.head);
}

TEST(ParishList, FreeingNullOrOneNodeList) {
  free_parish_list(nullptr);
  EXPECT_EQ(count_parishes(nullptr), 0);
  // A list of one is its head node (the leak checker of the sanitizer build
  // sees any node left behind).
  ListBuilder builder;
  append_parish(&builder, parish("ONLY", 0, 0));
  EXPECT_EQ(count_parishes(builder.head), 1);
  free_parish_list(builder.head);
}

#ifndef __SANITIZE_ADDRESS__
// (The sanitizer's allocator reports an impossible request instead of
// returning null, so this runs in the plain build only.)
TEST(ParishListDeathTest, ExhaustedHeapEndsWithItsMessage) {
  // Half the range of unsigned long is more than malloc can supply. The exit runs in a child
  // process, where exit(-1) is seen as 255 because only the low eight bits of the status are kept.
  EXPECT_EXIT(allocate_or_exit(~0ul / 2), testing::ExitedWithCode(255),
              "^Cannot malloc\\.\n$");
}
#endif

}  // namespace
