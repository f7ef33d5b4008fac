// Dropping the candidates whose names lack a typed substring.
#include "app/narrowing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gazetteer/parish.h"

namespace {

// One filtering run: the names to start from, unpadded, the substring, and the names that must
// remain, in their original order.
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
      {{}, "ABBEY", {}},
  };
  for (const DropCase& c : cases) {
    std::vector<Parish> candidates;
    for (const std::string& name : c.names) {
      Parish parish = {};
      // Pads the name with blanks to 45 characters, so "BATH" gets 41 after it. The case with a
      // single blank as substring relies on this: without the padding neither of its names would
      // match.
      std::snprintf(parish.name, sizeof parish.name, "%-45s", name.c_str());
      candidates.push_back(parish);
    }
    drop_non_containing(&candidates, c.substring.c_str());

    std::vector<std::string> kept;
    for (const Parish& p : candidates) {
      std::string name = p.name;
      // Cuts the padding off again so that names compare with the unpadded table: in "BATH" the
      // last non-blank is at 3, so 4 characters stay. For an all-blank name npos + 1 wraps to 0
      // and gives an empty string.
      kept.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(kept, c.kept) << "substring \"" << c.substring << "\"";
  }
}

}  // namespace
