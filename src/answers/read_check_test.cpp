/*
 * Feeds made records to the checks that read_check returns, at chosen indices as a search would,
 * and compares the fault text with the wording of order_problem or record_damage plus the hint. An
 * ordered check remembers the records it accepted, so the sequence of calls matters. The fault is
 * written only while empty, so each check here starts with a fresh string.
 */
#include "answers/read_check.h"

#include <gtest/gtest.h>

#include "gazetteer_files/gazetteer_check.h"
#include "harness.h"

namespace {

// Only the name differs between these records, so their order rests on it alone.
std::string named(const std::string& name) {
  return record_line(name, "SOM", "ENG", "", 1, 1);
}

const std::string HINT = "; try velmoran-gazetteer check r.dat";

TEST(ReadCheck, ABinarySearchsReadsSitBetweenTheNearestOnEitherSide) {
  struct Read {
    long index;
    std::string name;
  };
  struct Case {
    const char* what;
    std::vector<Read> reads;
    size_t refused;  // the read refused; reads.size() for none
    long before;     // out of order: index of the read it sorts wrong with
  };
  const Case cases[] = {
      {"in order",
       {{50, "M"}, {25, "F"}, {75, "T"}, {37, "H"}, {38, "I"}},
       5,
       -1},
      {"the same record again", {{50, "M"}, {50, "M"}}, 2, -1},
      {"below one read before", {{50, "M"}, {25, "F"}, {37, "N"}}, 2, 50},
      {"above one read before", {{50, "M"}, {75, "T"}, {60, "L"}}, 2, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string fault;
    RecordCheck check = read_check("r.dat", true, &fault);
    size_t refused = c.reads.size();
    for (size_t i = 0; i < c.reads.size() && refused == c.reads.size(); ++i) {
      // An accepted record's bytes are copied by the check, so this temporary string need not
      // outlive the call.
      if (!check(named(c.reads[i].name).data(), c.reads[i].index)) refused = i;
    }
    EXPECT_EQ(refused, c.refused);
    if (c.refused == c.reads.size()) {
      EXPECT_EQ(fault, "");
      continue;
    }
    // N at 37 passes F at 25 but not M at 50, so the fault names 50; L at 60 fails against M at
    // 50, so it names 60.
    const Read& late = c.reads[c.refused];
    std::string before_name;
    for (const Read& r : c.reads) {
      if (r.index == c.before) before_name = r.name;
    }
    // The later of the two in the file is named, after the other.
    std::string problem =
        c.before < late.index
            ? order_problem(named(before_name).data(), named(late.name).data(),
                            late.index, "r.dat")
            : order_problem(named(late.name).data(), named(before_name).data(),
                            c.before, "r.dat");
    EXPECT_EQ(fault, problem + HINT);
  }
}

TEST(ReadCheck, AScanLooksAtEachRecordByItself) {
  // A scan reads every record whatever their order, so the order is not
  // its to check; the first damage is kept.
  std::string fault;
  RecordCheck check = read_check("r.dat", false, &fault);
  EXPECT_TRUE(check(named("C").data(), 3));
  // B at 9 after C at 3 would be refused with in_order true.
  EXPECT_TRUE(check(named("B").data(), 9));
  std::string bad = named("D");
  bad[0] = '\x1b';
  std::string worse = named("E");
  worse[1] = '\0';
  EXPECT_FALSE(check(bad.data(), 12));
  // Still refused, but fault already holds the problem of record 12 and stays unchanged.
  EXPECT_FALSE(check(worse.data(), 20));
  std::vector<std::string> damage;
  record_damage(bad.data(), 12, "r.dat", &damage);
  ASSERT_FALSE(damage.empty());
  EXPECT_EQ(fault, damage[0] + HINT);
}

TEST(ReadCheck, ADamagedRecordIsRefusedWithItsFirstDamage) {
  std::string bad = named("BATH");
  bad[2] = '\t';
  bad[58] = 'x';
  std::vector<std::string> damage;
  record_damage(bad.data(), 4, "r.dat", &damage);
  ASSERT_EQ(damage.size(), 2u);  // the tab, and the coordinate
  // Soundness is tested before order, so both modes report the same damage.
  for (bool in_file_order : {true, false}) {
    std::string fault;
    RecordCheck check = read_check("r.dat", in_file_order, &fault);
    EXPECT_FALSE(check(bad.data(), 4));
    EXPECT_EQ(fault, damage[0] + HINT);
  }
}

}  // namespace
