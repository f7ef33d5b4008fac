// The searches of the gazetteer on fixture files: the binary search and the
// collection of the matching run wherever the run lies, the number of records
// they read, the sequential scan across batch boundaries, and which of the two
// each kind of search takes.
#include "search/parish_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/gazetteer_reader_testing.h"
#include "harness.h"
#include "search/matchers.h"

namespace {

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
  std::vector<std::string> map_refs;  // of the matches, in the sink's order
  long reads = 0;                     // records read by index
  ReadResult read;                    // how the search ended
};

// A sink that keeps the map reference of every match handed to it.
MatchSink keeping_refs(Found* found) {
  return [found](const Parish& parish) {
    found->map_refs.push_back(parish.map_ref);
  };
}

// Where bisect_gazetteer lands, on a file that reads without failing.
long landing(GazetteerReader* reader, const char* query) {
  long landed = -2;
  EXPECT_TRUE(bisect_gazetteer(reader, match_exact_name, query, &landed).ok());
  return landed;
}

// bisect_gazetteer and collect_matching_run, as the indexed search runs them.
Found indexed_search(GazetteerReader* reader, MatchFn matcher,
                     const std::string& query) {
  Found found;
  long before = GazetteerReaderTesting::records_read(*reader);
  long start = -1;
  EXPECT_TRUE(bisect_gazetteer(reader, matcher, query.c_str(), &start).ok());
  found.read = collect_matching_run(reader, query.c_str(), matcher, start,
                                    keeping_refs(&found));
  EXPECT_TRUE(found.read.ok());
  found.reads = GazetteerReaderTesting::records_read(*reader) - before;
  return found;
}

// The most probes a binary search over n records makes: floor(log2 n) + 1.
long max_probes(long n) {
  long probes = 0;
  for (; n > 0; n /= 2) ++probes;
  return probes;
}

// Probes, then the collection, which reads each record once: the start
// record again (it is given only its index here), the run and the record on
// either side of it. Without a match: the start and the two records above it,
// since the walk up goes on after a record above the start that does not
// match.
long read_bound(long n, long length) {
  return max_probes(n) + (length > 0 ? length + 3 : 3);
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
  ASSERT_TRUE(fixture.opened);
  ASSERT_EQ(fixture.reader.record_count(), c.n);
  Found found = indexed_search(&fixture.reader, matcher, query);

  std::vector<std::string> expected_refs;
  for (long i = c.first; i < c.first + c.length; ++i) {
    expected_refs.push_back(map_ref_of(i));
  }
  EXPECT_EQ(found.map_refs, expected_refs);
  EXPECT_LE(found.reads, read_bound(c.n, c.length));
  if (c.n >= 1000 && c.length <= 50) {
    EXPECT_LT(found.reads, c.n / 8);
  }
}

TEST(IndexedSearch, FindsTheRunOfOneNameWhereverItLies) {
  for (const RunCase& c : run_cases()) {
    check_run(c, SAME_NAME, match_exact_name, "MILTON");
  }
}

TEST(IndexedSearch, FindsTheRunOfAStartOfNameWhereverItLies) {
  for (const RunCase& c : run_cases()) {
    check_run(c, SHARED_START, match_name_start, "MILTON");
    check_run(c, SAME_NAME, match_name_start, "MIL");
  }
}

TEST(IndexedSearch, ExactNameDoesNotTakeLongerNames) {
  // MILTON 00001 goes on after one space: not the exact name MILTON.
  GazetteerFixture fixture(run_gazetteer(5, 1, 3, SHARED_START));
  Found found = indexed_search(&fixture.reader, match_exact_name, "MILTON");
  EXPECT_TRUE(found.map_refs.empty());
  EXPECT_LE(found.reads, read_bound(5, 0));
}

TEST(IndexedSearch, FindsNamesThatFillTheNameField) {
  const std::string name_44(44, 'K');
  const std::string name_45 = std::string(44, 'K') + "L";
  GazetteerFixture fixture(
      record_line("AAA", "CCC", "DDD", map_ref_of(0), 1, 1) +
      record_line(name_44, "CCC", "DDD", map_ref_of(1), 1, 1) +
      record_line(name_45, "CCC", "DDD", map_ref_of(2), 1, 1) +
      record_line("ZZZ", "CCC", "DDD", map_ref_of(3), 1, 1));
  Found found_44 = indexed_search(&fixture.reader, match_exact_name, name_44);
  EXPECT_EQ(found_44.map_refs, std::vector<std::string>{map_ref_of(1)});
  Found found_45 = indexed_search(&fixture.reader, match_exact_name, name_45);
  EXPECT_EQ(found_45.map_refs, std::vector<std::string>{map_ref_of(2)});
}

TEST(IndexedSearch, AnEmptyFileFindsNothingAndReadsNoRecord) {
  GazetteerFixture fixture("");
  ASSERT_TRUE(fixture.opened);
  EXPECT_EQ(landing(&fixture.reader, "MILTON"), -1);
  Found found = indexed_search(&fixture.reader, match_exact_name, "MILTON");
  EXPECT_TRUE(found.map_refs.empty());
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
      long before = GazetteerReaderTesting::records_read(fixture.reader);
      long landed =
          landing(&fixture.reader, numbered("N%05ld", target).c_str());
      EXPECT_EQ(landed, target) << n << " records";
      EXPECT_LE(GazetteerReaderTesting::records_read(fixture.reader) - before,
                max_probes(n))
          << n << " records, target " << target;
    }
    // Queries that sort before, between and after the names.
    for (const char* absent : {"A", "N00000X", "Z"}) {
      long before = GazetteerReaderTesting::records_read(fixture.reader);
      long landed = landing(&fixture.reader, absent);
      EXPECT_GE(landed, 0);
      EXPECT_LT(landed, n);
      EXPECT_LE(GazetteerReaderTesting::records_read(fixture.reader) - before,
                max_probes(n));
    }
  }
}

// Records 0, 1999, 2000, 3999 and 4000 hold the matches: the first and last
// of the first two batches and the only record of the third.
TEST(ScanForMatches, FindsMatchesOnEitherSideOfEveryBatchBoundary) {
  const std::vector<long> matching = {0, 1999, 2000, 3999, 4000};
  std::string content;
  for (long i = 0; i < 4001; ++i) {
    bool match = false;
    for (long m : matching) match = match || m == i;
    content += record_line(numbered(match ? "ABBEY %05ld" : "FIELD %05ld", i),
                           "CCC", "DDD", map_ref_of(i), 1, 1);
  }
  GazetteerFixture fixture(content);
  ASSERT_TRUE(fixture.opened);
  Found found;
  EXPECT_TRUE(scan_for_matches(&fixture.reader, SearchType::substring, "ABBEY",
                               keeping_refs(&found))
                  .ok());
  EXPECT_EQ(GazetteerReaderTesting::records_read(fixture.reader),
            0);  // batches only

  std::vector<std::string> expected_refs;
  for (long m : matching) expected_refs.push_back(map_ref_of(m));
  EXPECT_EQ(found.map_refs, expected_refs);
}

TEST(ScanForMatches, UsesTheMatcherOfTheSearchTypeOnTheNameFieldOnly) {
  // Every county is CCC: a match must not reach beyond the name field.
  const std::vector<std::string> names = {"BATH", "BOOTH", "LEE", "SMEETH",
                                          "SMITHFIELD"};
  std::string content;
  for (size_t i = 0; i < names.size(); ++i) {
    content += record_line(names[i], "CCC", "DDD",
                           map_ref_of(static_cast<long>(i)), 1, 1);
  }
  GazetteerFixture fixture(content);
  ASSERT_TRUE(fixture.opened);
  struct Case {
    SearchType type;
    std::string query;
    std::vector<long> found;  // indices of the records found
  };
  const std::vector<Case> cases = {
      {SearchType::soundex, "SMITH", {3}},  // S530; SMITHFIELD is S531
      {SearchType::soundex, "BUTT", {0, 1}},
      {SearchType::soundex, "LOO", {2}},  // L000: the county adds no C
      {SearchType::soundex, "smith", {3}},
      {SearchType::soundex, "123", {}},
      {SearchType::substring, "TH", {0, 1, 3, 4}},
      {SearchType::substring, "SMITH", {4}},
      {SearchType::substring, "H" + std::string(41, ' '), {0}},
      {SearchType::substring, "H" + std::string(41, ' ') + "C", {}},
      {SearchType::substring, "E" + std::string(42, ' '), {2}},
      {SearchType::substring, std::string(46, ' '), {}},
      // The sequential scan takes the ordering matchers as well.
      {SearchType::exact, "SMEETH", {3}},
      {SearchType::start, "B", {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("query \"" + c.query + "\"");
    Found found;
    EXPECT_TRUE(scan_for_matches(&fixture.reader, c.type, c.query.c_str(),
                                 keeping_refs(&found))
                    .ok());
    std::vector<std::string> expected;
    for (long i : c.found) expected.push_back(map_ref_of(i));
    EXPECT_EQ(found.map_refs, expected);
  }
}

TEST(FindParishes, IndexedForExactAndStartOfNameSequentialOtherwise) {
  // 1,000 records with a run of 5 MILTONs at 600: the indexed searches read
  // a few records by index, the sequential ones none.
  GazetteerFixture fixture(run_gazetteer(1000, 600, 5, SAME_NAME));
  ASSERT_TRUE(fixture.opened);
  struct Case {
    SearchType type;
    const char* query;
    bool indexed;
  } cases[] = {
      {SearchType::exact, "MILTON", true},
      {SearchType::start, "MILT", true},
      {SearchType::substring, "ILTO", false},
      {SearchType::soundex, "MELTEN", false},  // M435 as MILTON
  };
  std::vector<std::string> run;
  for (long i = 600; i < 605; ++i) run.push_back(map_ref_of(i));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    Found found;
    long before = GazetteerReaderTesting::records_read(fixture.reader);
    EXPECT_TRUE(
        find_parishes(&fixture.reader, c.type, c.query, keeping_refs(&found))
            .ok());
    long reads = GazetteerReaderTesting::records_read(fixture.reader) - before;
    EXPECT_EQ(found.map_refs, run);
    if (c.indexed) {
      EXPECT_GT(reads, 0);
      EXPECT_LE(reads, read_bound(1000, 5));
    } else {
      EXPECT_EQ(reads, 0);
    }
  }
}

}  // namespace

namespace {

// The search as the program runs it hands the last probe on: the records read
// are the probes, the run, and at most two more.
TEST(FindParishes, ReadsTheProbesTheRunAndAtMostTwoMore) {
  for (const RunCase& c : run_cases()) {
    SCOPED_TRACE(std::to_string(c.n) + " records, run at " +
                 std::to_string(c.first) + " of " + std::to_string(c.length));
    GazetteerFixture fixture(run_gazetteer(c.n, c.first, c.length, SAME_NAME));
    long found = 0;
    EXPECT_TRUE(find_parishes(&fixture.reader, SearchType::exact, "MILTON",
                              [&](const Parish&) { ++found; })
                    .ok());
    EXPECT_EQ(found, c.length);
    EXPECT_LE(GazetteerReaderTesting::records_read(fixture.reader),
              max_probes(c.n) + c.length + 2);
  }
}

// In a file out of order, the walk up from a probe that does not match goes
// on past a record that does not match either, and stops only at the first
// record after a match that does not match.
TEST(CollectMatchingRun, WalksUpFromAProbeThatDoesNotMatch) {
  struct Case {
    std::vector<std::string> names;
    std::string query;
    std::vector<std::string> found;
  } cases[] = {
      {{"BRANTON", "CALDER", "ASHBY", "DUNMORE"}, "ASHBY", {"ASHBY"}},
      {{"BRANTON", "CALDER", "ASHBY", "ASHBY", "DUNMORE"},
       "ASHBY",
       {"ASHBY", "ASHBY"}},
      {{"BRANTON", "CALDER", "DUNMORE", "ASHBY"}, "ASHBY", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    std::string content;
    for (const std::string& name : c.names) {
      content += record_line(name, "CCC", "DDD", "SU0000", 1, 2);
    }
    GazetteerFixture fixture(content);
    std::vector<std::string> found;
    ReadResult read =
        find_parishes(&fixture.reader, SearchType::exact, c.query.c_str(),
                      [&](const Parish& p) {
                        std::string name = p.name;
                        found.push_back(name.substr(0, name.find(' ')));
                      });
    EXPECT_TRUE(read.ok());
    EXPECT_EQ(found, c.found);
  }
}

}  // namespace
