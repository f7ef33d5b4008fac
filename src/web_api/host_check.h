// The server's own names, against DNS rebinding: a request is answered only
// when its Host header names this server (127.0.0.1, localhost, [::1] or
// the address it listens on) with the port it listens on, so that a page
// of another site cannot read it under a name that the site controls.
#pragma once

#include <string>

struct OwnHost {
  std::string listen;  // the numeric address listened on, as given
  int port = 0;        // the port listened on (not 0)
};

// The address as a Host header gives it: "127.0.0.1:8080", "[::1]:8080".
std::string host_text(const std::string& address, int port);

// True when `host` (a Host header's value) names `own`: a loopback name or
// address, or the listened address, and the port (80 when none is given).
// With a wildcard address (0.0.0.0, ::) any numeric address is taken, for
// it is not a name that another site could point here.
bool host_allowed(const OwnHost& own, const std::string& host);

// True when `text` is a numeric IPv4 or IPv6 address.
bool is_numeric_address(const std::string& text);
