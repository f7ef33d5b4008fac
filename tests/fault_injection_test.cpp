// Faults brought about from outside the program: the heap exhausted in the
// middle of a radius scan, and a read of the gazetteer that fails in the
// middle of a scan.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "expected_texts.h"
#include "harness.h"
#include "sanitizer_build.h"

namespace {

// `count` records "PARISH 000001", "PARISH 000002", ...: the first and
// every `every`th after it at (100, 200), the rest far away at (500, 600).
std::string numbered_gazetteer(int count, int every) {
  std::string content;
  content.reserve(static_cast<size_t>(count) * 67);
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "PARISH %06d", i);
    bool near = (i - 1) % every == 0;
    content += record_line(name, "AAA", "AAA", "TQ0000", near ? 100 : 500,
                           near ? 200 : 600);
  }
  return content;
}

// `count` records all at one place.
std::string same_place_gazetteer(int count) {
  return numbered_gazetteer(count, 1);
}

// Screen scrolling off, so that no pause waits for a key.
const std::string SCROLLING_OFF = "3\n1\n4\n";

#ifndef VELMORAN_UNDER_SANITIZER
// A session on `content` with `limit` bytes of address space: the list
// within `miles` of PARISH 000001, the pause, and back out.
RunResult radius_session_in(const std::string& content, unsigned long limit,
                            const std::string& miles) {
  TempDir dir;
  write_file(dir.file("parish.dat"), content);
  RunSetup setup;
  setup.limits = {{RLIMIT_AS, limit}};
  return run_program(
      dir.path, SCROLLING_OFF + "1\n1\nPARISH 000001\n" + miles + "\n\n4\n0\n",
      setup);
}
#endif

TEST(FaultInjection, TheHeapExhaustedDuringARadiusScanEndsTheProgram) {
#ifdef VELMORAN_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's own memory use makes an address space "
                  "limit meaningless";
#else
  // 150,000 parishes within the radius need far more list nodes than 8 MB
  // of address space holds; the program itself starts in much less.
  RunResult r =
      radius_session_in(same_place_gazetteer(150000), 8ul << 20, "1000");
  EXPECT_EQ(r.err, "Cannot malloc.\n");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.term_signal, 0);
  // It ends in the scan, after the distance was asked.
  EXPECT_NE(r.out.find("What distance (miles)? : "), std::string::npos);
#endif
}

// A long file in a small address space: the list's room for every record
// and the scan fit, and the list is whole.
TEST(FaultInjection, InASmallAddressSpaceALongFileIsScannedWhole) {
#ifdef VELMORAN_UNDER_SANITIZER
  GTEST_SKIP() << "the sanitizer's own memory use makes an address space "
                  "limit meaningless";
#else
  // 140,000 records, every thousandth at the centre's place: 140 parishes
  // within a mile. The list's room for every record takes about 12 MB.
  RunResult r =
      radius_session_in(numbered_gazetteer(140000, 1000), 20ul << 20, "1");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
  const std::string row = "|   0.0 | AAA (AAA) | TQ0000 | PARISH ";
  size_t rows = 0;
  for (size_t at = r.out.find(row); at != std::string::npos;
       at = r.out.find(row, at + 1)) {
    ++rows;
  }
  EXPECT_EQ(rows, 140u);
  EXPECT_NE(r.out.find(row + "139001"), std::string::npos);
#endif
}

// Runs a substring search for PARISH over 4,100 records with the nth read
// of parish.dat failing.
RunResult search_with_failing_read(const TempDir& dir, int nth,
                                   bool stderr_to_stdout = false) {
  write_file(dir.file("parish.dat"), same_place_gazetteer(4100));
  RunSetup setup;
  setup.stderr_to_stdout = stderr_to_stdout;
  setup.env = {"FAIL_READ_AT=" + std::to_string(nth)};
  preload_library(&setup, VELMORAN_READ_FAILURE_LIB);
  // No narrowing, 0 at the choice, ENTER at the query asked again.
  return run_program(dir.path, SCROLLING_OFF + "1\n2\nPARISH\n\n0\n\n0\n",
                     setup);
}

TEST(FaultInjection, AReadErrorInAScanIsReportedAndEndsTheScanThere) {
  // The second batch fails: the 2,000 records of the first are the
  // candidates.
  TempDir dir;
  RunResult r = search_with_failing_read(dir, 2);
  EXPECT_EQ(r.err, std::string("Error reading parish.dat: ") +
                       std::strerror(EIO) + "\n");
  EXPECT_NE(r.out.find("Please pick 1 - 2000 : "), std::string::npos);
  EXPECT_EQ(r.status, 0);
}

// With both streams in one file (2>&1), the message comes after every row
// shown before the failed read and before the prompt after it, although
// standard output is written in large blocks.
TEST(FaultInjection, AReadErrorIsSaidAfterTheRowsShownBeforeIt) {
  TempDir dir;
  RunResult r = search_with_failing_read(dir, 2, true);
  EXPECT_EQ(r.err, "");
  size_t last_row = r.out.find("PARISH 002000");
  size_t message = r.out.find("Error reading parish.dat: ");
  size_t prompt = r.out.find("Please pick 1 - 2000 : ");
  ASSERT_NE(last_row, std::string::npos);
  ASSERT_NE(message, std::string::npos);
  ASSERT_NE(prompt, std::string::npos);
  EXPECT_LT(last_row, message);
  EXPECT_LT(message, prompt);
  EXPECT_EQ(r.out.find("PARISH 002001"), std::string::npos);
}

TEST(FaultInjection, WithoutAFailingReadTheShimChangesNothing) {
  // The same search with the failure set beyond the reads made: all 4,100.
  TempDir dir;
  RunResult r = search_with_failing_read(dir, 1000);
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("Please pick 1 - 4100 : "), std::string::npos);
  EXPECT_EQ(r.status, 0);
}

}  // namespace
