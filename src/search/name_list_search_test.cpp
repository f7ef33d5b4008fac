// The search of a list of names in one pass against the search of each name
// on its own, on a gazetteer of several batches: the same parishes for each
// name, in file order, with names that repeat, that match nothing, that lie
// inside each other and that sound alike.
#include "search/name_list_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"
#include "search/parish_search.h"

namespace {

// More than two batches of records (2,000 a batch), names of few letters so
// that many names match many of them, one with a NUL that ends its name
// early, and one without letters.
std::string list_gazetteer() {
  const char* parts[] = {"ASH", "BY", "CHURCH", "END", "WICK", "ST", "ASHBY"};
  std::string content;
  for (int i = 0; i < 4500; ++i) {
    std::string name = std::string(parts[i % 7]) + " " + parts[(i / 7) % 7];
    if (i % 11 == 0) name += " " + std::string(parts[(i / 49) % 7]);
    content += record_line(name, "CCC", "DDD", "", i % 1000, i / 1000);
  }
  content += record_line(std::string("ASH\0BY", 6), "CCC", "DDD", "", 1, 1);
  content += record_line("12 34", "CCC", "DDD", "", 2, 2);
  return content;
}

using Hit = std::pair<uint32_t, long>;  // (query, record number)

TEST(NameListSearch, EachNameFindsWhatItsOwnSearchFinds) {
  GazetteerFixture fixture(list_gazetteer());
  ASSERT_TRUE(fixture.opened);
  const std::vector<std::string> queries = {
      "ASH", "ASHBY", "SH", "CHURCH END", "WICK", "ASH", "NOWHERE", "BY", "H",
      "12", "ASH BY", "END WICK", "ST ASH",
      // Blanks that reach into the padding of the name field.
      "ASH ", "BY   ", "   ", "WICK  "};
  for (SearchType type : {SearchType::substring, SearchType::soundex}) {
    SCOPED_TRACE(search_kind(type).option);
    ASSERT_FALSE(is_indexed(type));
    std::vector<Hit> each;
    for (size_t q = 0; q < queries.size(); ++q) {
      ASSERT_TRUE(scan_for_matches(&fixture.reader, type, queries[q].c_str(),
                                   [&](const Parish& parish) {
                                     each.emplace_back(q, parish.record);
                                   })
                      .ok());
    }
    std::vector<Hit> listed;
    ASSERT_TRUE(scan_for_names(&fixture.reader, type, queries,
                               [&](uint32_t q, const Parish& parish) {
                                 listed.emplace_back(q, parish.record);
                               })
                    .ok());
    // The list comes record by record; the names one by one.
    for (size_t i = 1; i < listed.size(); ++i) {
      ASSERT_TRUE(listed[i - 1].second < listed[i].second ||
                  (listed[i - 1].second == listed[i].second &&
                   listed[i - 1].first < listed[i].first));
    }
    std::stable_sort(
        listed.begin(), listed.end(),
        [](const Hit& a, const Hit& b) { return a.first < b.first; });
    EXPECT_EQ(listed, each);
    // Many matches, in every batch.
    EXPECT_GT(each.size(), 800u);
    long last = 0;
    for (const Hit& hit : each) last = std::max(last, hit.second);
    EXPECT_GT(last, 4000);
  }
  EXPECT_TRUE(is_indexed(SearchType::exact));
  EXPECT_TRUE(is_indexed(SearchType::start));
}

}  // namespace
