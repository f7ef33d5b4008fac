/*
 * Checks query parsing and target splitting through tables of inputs with the exact result
 * expected of each, and refusals by the false they return and a message that is not empty. Parsed
 * pairs are compared as a whole list, so their order and number matter as well as their values.
 */
#include "web_api/query_string.h"

#include <gtest/gtest.h>

namespace {

TEST(QueryString, DecodesEscapesAndPlusSigns) {
  struct Case {
    std::string query;
    std::vector<std::pair<std::string, std::string>> pairs;
  };
  // "%2B", "%26" and "%3D" must come out as characters of the value, neither a space nor a
  // separator; a name without '=' has an empty value, and empty pieces add no pair.
  const Case cases[] = {
      {"", {}},
      {"name=WICK", {{"name", "WICK"}}},
      {"name=ST+IVES&county=CON", {{"name", "ST IVES"}, {"county", "CON"}}},
      {"name=CHURCH%20END%2C%20EVERSHOLT", {{"name", "CHURCH END, EVERSHOLT"}}},
      {"name=a%2Bb%26c%3Dd", {{"name", "a+b&c=d"}}},
      {"sorted", {{"sorted", ""}}},
      {"a=1&&b=2&", {{"a", "1"}, {"b", "2"}}},
      {"name=Br%C3%BCck",
       {{"name",
         "Br\xC3\xBC"
         "ck"}}},
      {"x=%e2%82%ac", {{"x", "\xE2\x82\xAC"}}},
  };
  for (const Case& c : cases) {
    QueryParams params;
    std::string error;
    ASSERT_TRUE(parse_query_string(c.query, &params, &error))
        << c.query << ": " << error;
    EXPECT_EQ(params.pairs, c.pairs) << c.query;
  }
}

TEST(QueryString, RefusesWhatNoValueCanBe) {
  // "%C0%80" is an overlong form of zero and "%C3" a lead byte with nothing after it: the escapes
  // are well formed, but the bytes are not UTF-8.
  const char* queries[] = {
      "name=%",        "name=%4",        "name=%GG", "name=%00",
      "name=A%0AB",    "name=%7F",       "name=%FF", "name=%C3",
      "name=%C0%80",   "name=%ED%A0%80",  // a surrogate
      "name=A&name=B", "=WICK",          "%ZZ=1",    "na%00me=1",
  };
  for (const char* query : queries) {
    QueryParams params;
    std::string error;
    EXPECT_FALSE(parse_query_string(query, &params, &error)) << query;
    EXPECT_FALSE(error.empty()) << query;
  }
  QueryParams params;
  std::string error;
  parse_query_string("name=A&name=B", &params, &error);
  EXPECT_EQ(error, "parameter 'name' is given twice");
}

TEST(QueryString, SplitsTheTarget) {
  struct Case {
    std::string target, path, query;
  };
  // Only the first '?' separates, so "name=A?B" keeps the second one.
  const Case cases[] = {
      {"/", "/", ""},
      {"/api/find?name=WICK", "/api/find", "name=WICK"},
      {"/api/find?", "/api/find", ""},
      {"/api/find?name=A?B", "/api/find", "name=A?B"},
      {"/?near=BATH#top", "/", "near=BATH"},
  };
  for (const Case& c : cases) {
    std::string path, query;
    split_target(c.target, &path, &query);
    EXPECT_EQ(path, c.path) << c.target;
    EXPECT_EQ(query, c.query) << c.target;
  }
}

}  // namespace
