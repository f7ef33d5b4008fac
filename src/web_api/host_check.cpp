/*
 * Decides whether a Host header names this server. host_allowed splits the header into name and
 * port, demands the port listened on, and then takes the name either as localhost or as a numeric
 * address compared in binary form. No name is looked up: apart from localhost, whatever inet_pton
 * does not accept is refused.
 */
#include "web_api/host_check.h"

#include <arpa/inet.h>

#include <cstring>

namespace {

// An address in its binary form, to compare spellings of one address.
struct Binary {
  int family = 0;  // 0 when the text is no numeric address
  // An IPv4 address fills the first 4 bytes, which is why the comparisons below choose their
  // length by family.
  unsigned char bytes[16] = {};
};

// Makes "::1" and "0:0:0:0:0:0:0:1" equal. inet_pton wants all four parts of an IPv4 address, so
// "127.1" counts as no address.
Binary binary_of(const std::string& text) {
  Binary b;
  if (inet_pton(AF_INET, text.c_str(), b.bytes) == 1) {
    b.family = AF_INET;
  } else if (inet_pton(AF_INET6, text.c_str(), b.bytes) == 1) {
    b.family = AF_INET6;
  }
  return b;
}

bool same(const Binary& a, const Binary& b) {
  // Two texts that are no addresses are not the same, though their bytes are all zero.
  if (a.family == 0 || a.family != b.family) return false;
  size_t size = a.family == AF_INET ? 4 : 16;
  return std::memcmp(a.bytes, b.bytes, size) == 0;
}

bool is_wildcard(const Binary& b) {
  if (b.family == 0) return false;
  size_t size = b.family == AF_INET ? 4 : 16;
  for (size_t i = 0; i < size; ++i) {
    if (b.bytes[i] != 0) return false;
  }
  return true;
}

bool is_loopback_name(const std::string& name) {
  std::string lower;
  for (char c : name) {
    lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                         : c);
  }
  // A name written with its final dot is the same name.
  return lower == "localhost" || lower == "localhost.";
}

// Splits "name:port", "[v6]:port", "name" or "[v6]". False when malformed.
bool split_host(const std::string& host, std::string* name, int* port) {
  std::string port_text;
  if (!host.empty() && host[0] == '[') {
    size_t close = host.find(']');
    if (close == std::string::npos) return false;
    *name = host.substr(1, close - 1);
    std::string rest = host.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') return false;
      port_text = rest.substr(1);
      if (port_text.empty()) return false;
    }
    if (name->find(':') == std::string::npos) return false;  // not IPv6
  } else {
    // An IPv6 address needs its brackets: "::1:9000" is split at its first colon, which leaves an
    // empty name and is refused below.
    size_t colon = host.find(':');
    *name = host.substr(0, colon);
    if (colon != std::string::npos) {
      port_text = host.substr(colon + 1);
      if (port_text.empty()) return false;
    }
  }
  if (name->empty()) return false;
  // Empty only when no colon was given, since "name:" has been refused above.
  if (port_text.empty()) {
    *port = 80;
    return true;
  }
  // Five digits keep the value at 99999 or less, so it cannot overflow an int. Leading zeros count
  // as digits: "00080" is 80, and "080800" is refused.
  if (port_text.size() > 5) return false;
  int value = 0;
  for (char c : port_text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *port = value;
  return true;
}

}  // namespace

std::string host_text(const std::string& address, int port) {
  bool v6 = address.find(':') != std::string::npos;
  return (v6 ? "[" + address + "]" : address) + ":" + std::to_string(port);
}

bool is_numeric_address(const std::string& text) {
  return binary_of(text).family != 0;
}

bool host_allowed(const OwnHost& own, const std::string& host) {
  std::string name;
  int port = 0;
  if (!split_host(host, &name, &port) || port != own.port) return false;
  if (is_loopback_name(name)) return true;
  Binary given = binary_of(name);
  // Past this line the name is a numeric address, which is what lets a wildcard listener accept it
  // whatever it is.
  if (given.family == 0) return false;
  Binary listened = binary_of(own.listen);
  return same(given, binary_of("127.0.0.1")) || same(given, binary_of("::1")) ||
         same(given, listened) || is_wildcard(listened);
}
