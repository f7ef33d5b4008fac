// The searches of the gazetteer on fixture files: the binary search and the
// collection of the matching run wherever the run lies, the number of records
// they read, the sequential scan across batch boundaries, and the dropping of
// candidates by substring.
#include "search/gazetteer_search.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/settings.h"
#include "expected_texts.h"
#include "gazetteer/gazetteer_file.h"
#include "gazetteer/parish_list.h"
#include "harness.h"
#include "search/matchers.h"
#include "search/narrowing.h"

namespace {

// Keeps the rows of these tests from pausing for a key; puts the settings
// back afterwards.
struct PagingOff {
  Settings saved = settings;
  PagingOff() { settings.screen_scrolling = 0; }
  ~PagingOff() { settings = saved; }
};

std::string numbered(const char* format, long value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Every record's map reference is its index, so a candidate tells where in
// the file it came from.
std::string map_ref_of(long index) { return numbered("%06ld", index); }

enum RunKind {
  SAME_NAME,     // every record of the run is named MILTON
  SHARED_START,  // the run's names are MILTON 00003, MILTON 00004, ...
};

std::string run_name(RunKind kind, long index) {
  return kind == SAME_NAME ? "MILTON" : numbered("MILTON %05ld", index);
}

// `n` records in byte order of name: A00000, ... before the run, the run at
// `first` to `first + length - 1`, and Z..... after it.
std::string run_gazetteer(long n, long first, long length, RunKind kind) {
  std::string content;
  for (long i = 0; i < n; ++i) {
    std::string name = i < first            ? numbered("A%05ld", i)
                       : i < first + length ? run_name(kind, i)
                                            : numbered("Z%05ld", i);
    content += record_line(name, "CCC", "DDD", map_ref_of(i), 100, 200);
  }
  return content;
}

struct Found {
  std::vector<std::string> map_refs;  // of the candidates, in list order
  int count = 0;
  long reads = 0;  // records read by index
  std::string printed;
};

// bisect_gazetteer and collect_matching_run, as the indexed search runs them.
Found indexed_search(int fd, long record_count, MatchFn matcher,
                     const std::string& query) {
  Found found;
  long before = indexed_read_count();
  testing::internal::CaptureStdout();
  long start = bisect_gazetteer(fd, record_count, matcher, query.c_str());
  Candidates candidates =
      collect_matching_run(fd, record_count, query.c_str(), matcher, start);
  found.printed = testing::internal::GetCapturedStdout();
  found.reads = indexed_read_count() - before;
  found.count = candidates.count;
  for (const Parish* p = candidates.list; p != nullptr; p = p->next) {
    found.map_refs.push_back(p->map_ref);
  }
  free_parish_list(candidates.list);
  return found;
}

// The most probes a binary search over n records makes: floor(log2 n) + 1.
long max_probes(long n) {
  long probes = 0;
  for (; n > 0; n /= 2) ++probes;
  return probes;
}

// Probes, then the collection: the start record, the run below it down to
// the record under the run, the run below the start again, the rest of the
// run and the record above it. With the start inside the run that is at most
// 2 * length + 2 records; without a match, the start and the one above it.
long read_bound(long n, long length) {
  return max_probes(n) + (length > 0 ? 2 * length + 2 : 2);
}

struct RunCase {
  long n;
  long first;
  long length;
};

std::vector<RunCase> run_cases() {
  std::vector<RunCase> cases;
  // Small files: every run in every place, and no run at all.
  for (long n = 1; n <= 3; ++n) {
    for (long first = 0; first <= n; ++first) {
      for (long length = 0; first + length <= n; ++length) {
        cases.push_back({n, first, length});
      }
    }
  }
  const long n = 1000;
  for (RunCase c : std::vector<RunCase>{{n, 0, 1},
                                        {n, 0, 50},
                                        {n, 1, 10},
                                        {n, 475, 50},
                                        {n, 500, 1},
                                        {n, 950, 50},
                                        {n, 999, 1},
                                        {n, 0, 1000},
                                        {n, 600, 0}}) {
    cases.push_back(c);
  }
  // More records than the standard gazetteer holds: the count comes from the
  // file, so a run beyond index 13,851 is found too.
  cases.push_back({14000, 13990, 10});
  cases.push_back({14000, 13999, 1});
  return cases;
}

void check_run(const RunCase& c, RunKind kind, MatchFn matcher,
               const std::string& query) {
  SCOPED_TRACE(testing::Message()
               << c.n << " records, run of " << c.length << " at " << c.first
               << ", query \"" << query << "\"");
  GazetteerFixture fixture(run_gazetteer(c.n, c.first, c.length, kind));
  ASSERT_GE(fixture.fd, 0);
  Found found = indexed_search(fixture.fd, c.n, matcher, query);

  std::vector<std::string> expected_refs;
  std::string expected_rows;
  for (long i = c.first; i < c.first + c.length; ++i) {
    expected_refs.push_back(map_ref_of(i));
    expected_rows +=
        expected::numbered_row(numbered("%3ld", i - c.first + 1), "CCC", "DDD",
                               map_ref_of(i), run_name(kind, i));
  }
  EXPECT_EQ(found.count, c.length);
  EXPECT_EQ(found.map_refs, expected_refs);
  EXPECT_EQ(found.printed, expected_rows);
  EXPECT_LE(found.reads, read_bound(c.n, c.length));
  if (c.n >= 1000 && c.length <= 50) {
    EXPECT_LT(found.reads, c.n / 8);
  }
}

TEST(IndexedSearch, FindsTheRunOfOneNameWhereverItLies) {
  PagingOff paging_off;
  for (const RunCase& c : run_cases()) {
    check_run(c, SAME_NAME, match_exact_name, "MILTON");
  }
}

TEST(IndexedSearch, FindsTheRunOfAStartOfNameWhereverItLies) {
  PagingOff paging_off;
  for (const RunCase& c : run_cases()) {
    check_run(c, SHARED_START, match_name_start, "MILTON");
    check_run(c, SAME_NAME, match_name_start, "MIL");
  }
}

TEST(IndexedSearch, ExactNameDoesNotTakeLongerNames) {
  PagingOff paging_off;
  // MILTON 00001 goes on after one space: not the exact name MILTON.
  GazetteerFixture fixture(run_gazetteer(5, 1, 3, SHARED_START));
  Found found = indexed_search(fixture.fd, 5, match_exact_name, "MILTON");
  EXPECT_EQ(found.count, 0);
  EXPECT_EQ(found.printed, "");
  EXPECT_LE(found.reads, read_bound(5, 0));
}

TEST(IndexedSearch, FindsNamesThatFillTheNameField) {
  PagingOff paging_off;
  const std::string name_44(44, 'K');
  const std::string name_45 = std::string(44, 'K') + "L";
  GazetteerFixture fixture(
      record_line("AAA", "CCC", "DDD", map_ref_of(0), 1, 1) +
      record_line(name_44, "CCC", "DDD", map_ref_of(1), 1, 1) +
      record_line(name_45, "CCC", "DDD", map_ref_of(2), 1, 1) +
      record_line("ZZZ", "CCC", "DDD", map_ref_of(3), 1, 1));
  Found found_44 = indexed_search(fixture.fd, 4, match_exact_name, name_44);
  EXPECT_EQ(found_44.map_refs, std::vector<std::string>{map_ref_of(1)});
  Found found_45 = indexed_search(fixture.fd, 4, match_exact_name, name_45);
  EXPECT_EQ(found_45.map_refs, std::vector<std::string>{map_ref_of(2)});
}

TEST(IndexedSearch, AnEmptyFileFindsNothingAndReadsNoRecord) {
  PagingOff paging_off;
  GazetteerFixture fixture("");
  Found found = indexed_search(fixture.fd, 0, match_exact_name, "MILTON");
  EXPECT_EQ(found.count, 0);
  EXPECT_TRUE(found.map_refs.empty());
  EXPECT_EQ(found.printed, "");
  EXPECT_EQ(found.reads, 0);
}

TEST(BisectGazetteer, LandsOnEveryRecordWithinTheBinarySearchsProbes) {
  for (long n : {1L, 2L, 3L, 4L, 5L, 7L, 8L, 9L, 16L, 17L, 1000L}) {
    std::string content;
    for (long i = 0; i < n; ++i) {
      content +=
          record_line(numbered("N%05ld", i), "CCC", "DDD", map_ref_of(i), 1, 1);
    }
    GazetteerFixture fixture(content);
    for (long target = 0; target < n; ++target) {
      long before = indexed_read_count();
      long landed = bisect_gazetteer(fixture.fd, n, match_exact_name,
                                     numbered("N%05ld", target).c_str());
      EXPECT_EQ(landed, target) << n << " records";
      EXPECT_LE(indexed_read_count() - before, max_probes(n))
          << n << " records, target " << target;
    }
    // Queries that sort before, between and after the names.
    for (const char* absent : {"A", "N00000X", "Z"}) {
      long before = indexed_read_count();
      long landed = bisect_gazetteer(fixture.fd, n, match_exact_name, absent);
      EXPECT_GE(landed, 0);
      EXPECT_LT(landed, n);
      EXPECT_LE(indexed_read_count() - before, max_probes(n));
    }
  }
}

// Records 0, 1999, 2000, 3999 and 4000 hold the matches: the first and last
// of the first two batches and the only record of the third.
TEST(ScanForMatches, FindsMatchesOnEitherSideOfEveryBatchBoundary) {
  PagingOff paging_off;
  const std::vector<long> matching = {0, 1999, 2000, 3999, 4000};
  std::string content;
  for (long i = 0; i < 4001; ++i) {
    bool match = false;
    for (long m : matching) match = match || m == i;
    content += record_line(numbered(match ? "ABBEY %05ld" : "FIELD %05ld", i),
                           "CCC", "DDD", map_ref_of(i), 1, 1);
  }
  GazetteerFixture fixture(content);
  std::vector<char> batch_buffer(READ_BATCH_BYTES);
  long before = indexed_read_count();
  testing::internal::CaptureStdout();
  Candidates candidates = scan_for_matches(fixture.fd, batch_buffer.data(),
                                           "ABBEY", match_substring);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(indexed_read_count(), before);  // batches only

  std::vector<std::string> refs;
  for (const Parish* p = candidates.list; p != nullptr; p = p->next) {
    refs.push_back(p->map_ref);
  }
  std::vector<std::string> expected_refs;
  std::string expected_rows;
  for (size_t k = 0; k < matching.size(); ++k) {
    expected_refs.push_back(map_ref_of(matching[k]));
    expected_rows += expected::numbered_row(
        numbered("%3ld", static_cast<long>(k + 1)), "CCC", "DDD",
        map_ref_of(matching[k]), numbered("ABBEY %05ld", matching[k]));
  }
  EXPECT_EQ(candidates.count, 5);
  EXPECT_EQ(refs, expected_refs);
  EXPECT_EQ(printed, expected_rows);
  free_parish_list(candidates.list);
}

struct DropCase {
  std::vector<std::string> names;
  std::string substring;
  std::vector<std::string> kept;
};

TEST(DropNonContaining, KeepsTheCandidatesThatContainTheSubstringInOrder) {
  const std::vector<DropCase> cases = {
      {{"BATH ABBEY", "BATH", "WESTMINSTER ABBEY", "YORK"},
       "ABBEY",
       {"BATH ABBEY", "WESTMINSTER ABBEY"}},
      {{"BATH", "BATH ABBEY", "YORK"}, "ABBEY", {"BATH ABBEY"}},  // head goes
      {{"BATH", "YORK", "BATH ABBEY"}, "ABBEY", {"BATH ABBEY"}},
      {{"BATH ABBEY", "YORK"}, "ABBEY", {"BATH ABBEY"}},  // tail goes
      {{"BATH", "YORK"}, "ABBEY", {}},                    // all go
      {{"BATH", "YORK"}, " ", {"BATH", "YORK"}},          // padding counts
      {{"BATH", "BATHAMPTON"}, "ATH", {"BATH", "BATHAMPTON"}},
      {{"bath abbey", "BATH ABBEY"}, "ABBEY", {"BATH ABBEY"}},
  };
  for (const DropCase& c : cases) {
    ListBuilder builder;
    for (const std::string& name : c.names) {
      Parish parish = {};
      std::string field = name;
      field.resize(NAME_WIDTH, ' ');
      std::snprintf(parish.name, sizeof parish.name, "%s", field.c_str());
      append_parish(&builder, parish);
    }
    Candidates candidates{builder.head, builder.count};
    drop_non_containing(&candidates, c.substring.c_str());

    std::vector<std::string> kept;
    for (const Parish* p = candidates.list; p != nullptr; p = p->next) {
      std::string name = p->name;
      kept.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(kept, c.kept) << "substring \"" << c.substring << "\"";
    EXPECT_EQ(candidates.count, static_cast<int>(c.kept.size()));
    EXPECT_EQ(count_parishes(candidates.list), candidates.count);
    free_parish_list(candidates.list);
  }
}

}  // namespace
