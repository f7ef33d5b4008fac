// Fuzz target: the web server's request handler. The input is a request:
// its first line the method, its second the target, each further line a
// header "Name: value" up to an empty line, and the rest its body (a tree,
// for a POST). On a small gazetteer every request must be answered with one
// of the server's statuses, never an internal error, with the safety
// headers, a JSON body that parses where JSON is said, and a download name
// of safe bytes only; a request refused on its headers is refused alike
// once its body has come.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "expect.h"
#include "web_api/web_handler.h"

namespace {

std::string record(const char* name, const char* county, int x, int y) {
  char line[80];
  std::snprintf(line, sizeof line, "%-45s%-3s%-3s%-6s%4d%4d\r\n", name, county,
                "ENG", "", x, y);
  return line;
}

WebSite* site() {
  static LonLatPool pool;
  static GazetteerVerdicts verdicts;
  static KeptCells cells;
  static WebSite* made = [] {
    char folder[] = "/tmp/velmoran-web-fuzz-XXXXXX";
    expect(mkdtemp(folder) != nullptr);
    std::string path = std::string(folder) + "/parish.dat";
    std::string content =
        record("ALPHA", "AAA", 100, 100) + record("ALPHA", "BBB", 104, 103) +
        record("BETA", "AAA", 110, 100) + record("GAMMA", "CCC", 200, 300);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    expect(f != nullptr);
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    std::FILE* codes =
        std::fopen((std::string(folder) + "/chapman-codes.tsv").c_str(), "wb");
    expect(codes != nullptr);
    std::fputs("code\tname\nAAA\tA shire\n", codes);
    std::fclose(codes);
    std::FILE* names =
        std::fopen((std::string(folder) + "/place-names.tsv").c_str(), "wb");
    expect(names != nullptr);
    std::fputs("word\tSAINT\tST\nbreak\t-\n", names);
    std::fclose(names);
    auto* s = new WebSite;
    s->gazetteer = path;
    s->own = {"127.0.0.1", 8080};
    s->pages = {{"/", "text/html; charset=utf-8", "<!DOCTYPE html>"}};
    s->lon_lat = &pool;
    s->verdicts = &verdicts;
    s->cells = &cells;
    return s;
  }();
  return made;
}

// Returns the line at `*at` without its line feed and moves `*at` past it. From "GET\n/" the calls
// give "GET" (then 4), "/" (then 6, beyond the size of 5) and after that empty strings.
std::string next_line(const std::string& bytes, size_t* at) {
  if (*at >= bytes.size()) {
    *at = bytes.size() + 1;
    return "";
  }
  size_t end = bytes.find('\n', *at);
  if (end == std::string::npos) end = bytes.size();
  std::string line = bytes.substr(*at, end - *at);
  *at = end + 1;
  return line;
}

bool safe_name(const std::string& disposition) {
  size_t start = disposition.find("filename=\"");
  if (start == std::string::npos) return false;
  // The length of `filename="`, quote included.
  start += 10;
  size_t end = disposition.find('"', start);
  // The closing quote must end the header, so nothing can follow the name.
  if (end == std::string::npos || end + 1 != disposition.size()) return false;
  for (size_t i = start; i < end; ++i) {
    char c = disposition[i];
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!ok) return false;
  }
  // An empty name and one that starts with a dot both fail.
  return end > start && disposition[start] != '.';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  WebRequest request;
  request.method = next_line(bytes, &at);
  request.target = next_line(bytes, &at);
  while (at < bytes.size()) {
    std::string line = next_line(bytes, &at);
    if (line.empty()) {
      if (at < bytes.size()) request.body = bytes.substr(at);
      break;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    size_t value = line.find_first_not_of(' ', colon + 1);
    request.headers.emplace_back(
        line.substr(0, colon),
        value == std::string::npos ? "" : line.substr(value));
  }
  WebRequest headers_only = request;
  headers_only.body.clear();
  WebResponse early;
  bool refused = refused_before_body(*site(), headers_only, &early);
  WebResponse response = handle_request(*site(), request);
  response.body = response_body(response);
  if (refused) expect(response.status == early.status);
  const int statuses[] = {200, 400, 403, 404, 405, 413, 414, 415, 503};
  bool known = false;
  for (int status : statuses) known = known || response.status == status;
  expect(known);
  expect(response.header("X-Content-Type-Options") == "nosniff");
  expect(response.header("Content-Security-Policy") == CONTENT_SECURITY_POLICY);
  std::string type = response.header("Content-Type");
  expect(!type.empty());
  if (type == "application/json" || type == "application/geo+json") {
    expect(
        !nlohmann::json::parse(response.body, nullptr, false).is_discarded());
  }
  std::string disposition = response.header("Content-Disposition");
  if (!disposition.empty()) expect(safe_name(disposition));
  if (response.status != 200) expect(type == "application/json");
  return 0;
}
