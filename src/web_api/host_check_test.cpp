/*
 * Checks host_allowed against a table of listening addresses, ports and Host values, and the two
 * address helpers with single values. The table pairs accepted spellings with near misses, so a
 * looser parser or comparison fails on a row of its own.
 */
#include "web_api/host_check.h"

#include <gtest/gtest.h>

namespace {

// host_allowed gives one bool for every kind of refusal, so a row cannot show which check refused
// it. To test one check, a new row should be right in all other respects.
TEST(HostCheck, OwnNamesAndPortOnly) {
  struct Case {
    std::string listen;
    int port;
    std::string host;
    bool allowed;
  };
  const Case cases[] = {
      {"127.0.0.1", 8080, "127.0.0.1:8080", true},
      {"127.0.0.1", 8080, "localhost:8080", true},
      {"127.0.0.1", 8080, "LocalHost:8080", true},
      {"127.0.0.1", 8080, "[::1]:8080", true},
      {"127.0.0.1", 8080, "[0:0:0:0:0:0:0:1]:8080", true},
      {"127.0.0.1", 8080, "127.0.0.1:8081", false},
      {"127.0.0.1", 8080, "127.0.0.1", false},  // port 80
      {"127.0.0.1", 80, "127.0.0.1", true},
      {"127.0.0.1", 8080, "evil.example:8080", false},
      {"127.0.0.1", 8080, "localhost.evil.example:8080", false},
      {"127.0.0.1", 8080, "127.0.0.2:8080", false},
      {"127.0.0.1", 8080, "127.1:8080", false},
      {"127.0.0.1", 8080, "", false},
      {"127.0.0.1", 8080, ":8080", false},
      {"127.0.0.1", 8080, "127.0.0.1:", false},
      {"127.0.0.1", 8080, "127.0.0.1:8080x", false},
      {"127.0.0.1", 8080, "127.0.0.1:080800", false},
      {"127.0.0.1", 8080, "[::1", false},
      {"127.0.0.1", 8080, "[127.0.0.1]:8080", false},
      {"127.0.0.1", 8080, "127.0.0.1:8080 ", false},
      {"::1", 9000, "[::1]:9000", true},
      {"::1", 9000, "::1:9000", false},
      {"192.168.1.5", 8080, "192.168.1.5:8080", true},
      {"192.168.1.5", 8080, "192.168.1.6:8080", false},
      {"192.168.1.5", 8080, "gazetteer.lan:8080", false},
      {"0.0.0.0", 8080, "10.0.0.7:8080", true},
      {"0.0.0.0", 8080, "rebound.example:8080", false},
      {"::", 8080, "[fe80::1]:8080", true},
  };
  for (const Case& c : cases) {
    // The row is printed on failure, with quotes around the host so that a trailing space can be
    // seen.
    EXPECT_EQ(host_allowed({c.listen, c.port}, c.host), c.allowed)
        << c.listen << " " << c.port << " '" << c.host << "'";
  }
}

TEST(HostCheck, NumericAddresses) {
  EXPECT_TRUE(is_numeric_address("127.0.0.1"));
  EXPECT_TRUE(is_numeric_address("::1"));
  EXPECT_FALSE(is_numeric_address("localhost"));
  // An address with a port is not an address: the port must be split off first.
  EXPECT_FALSE(is_numeric_address("127.0.0.1:80"));
  EXPECT_EQ(host_text("::1", 80), "[::1]:80");
  EXPECT_EQ(host_text("127.0.0.1", 8080), "127.0.0.1:8080");
}

}  // namespace
