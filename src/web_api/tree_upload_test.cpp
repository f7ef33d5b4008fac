// A family tree sent to the request handler: what another site's page
// could send is refused on its headers alone, before a body is read, and a
// tree sent as the page sends it is answered in every format of the tool.
#include "web_api/tree_upload.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cells/parish_cells.h"
#include "harness.h"
#include "lon_lat_build.h"
#include "tree_answers/places_answer.h"
#include "web_api/web_handler.h"

namespace {

using nlohmann::json;

const std::string SAMPLE =
    std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat";
// Must agree with the address and port that Site gives as its own, or every request here would be
// refused. It stands before PAGE_HEADERS, which copies it at start-up.
const std::string HOST = "127.0.0.1:8080";

// The headers that the page sends with a tree.
const HeaderList PAGE_HEADERS = {{"Host", HOST},
                                 {"X-Velmoran", "1"},
                                 {"Content-Type", "application/octet-stream"},
                                 {"Origin", "http://" + HOST}};

// A small tree: one place of the sample, one abroad, one misspelt, one
// with a position of its own, in the line ends of an old program.
const std::string TREE =
    "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n"
    "0 @I1@ INDI\r\n1 NAME John /Smith/\r\n"
    "1 BIRT\r\n2 DATE 1 JAN 1800\r\n2 PLAC Freshford, Somerset, England\r\n"
    "1 BURI\r\n2 PLAC Boston, Massachusetts, USA\r\n"
    "0 @I2@ INDI\r\n1 BIRT\r\n2 PLAC Freshfrd, Somerset\r\n"
    "1 DEAT\r\n2 PLAC Freshford, Somerset, England\r\n"
    "0 TRLR\r\n";

// A WebSite with the state that a server keeps between its requests. The site points into the
// members beside it, so it must not outlive them; the mutexes in pool and verdicts keep a Site
// from being copied, which would leave those pointers on the old one.
struct Site {
  LonLatPool pool;
  GazetteerVerdicts verdicts;
  KeptCells cells;
  WebSite site;
  Site() {
    site.gazetteer = SAMPLE;
    site.own = {"127.0.0.1", 8080};
    // A folder that is not there, so that data files installed on the machine cannot change an
    // answer.
    site.data_dir = "/nonexistent/velmoran";
    site.lon_lat = &pool;
    site.verdicts = &verdicts;
    site.cells = &cells;
  }
  // Const although a request changes the pool and the verdicts: the site reaches them through
  // pointers. The body is replaced by what response_body gives, so that the tests can read it as
  // one string.
  WebResponse send(const std::string& method, const std::string& target,
                   const HeaderList& headers,
                   const std::string& body = TREE) const {
    WebResponse response =
        handle_request(site, WebRequest{method, target, headers, body});
    response.body = response_body(response);
    return response;
  }
  WebResponse post(const std::string& target,
                   const std::string& body = TREE) const {
    return send("POST", target, PAGE_HEADERS, body);
  }
};

// The page's headers with `name` given `value`, or left out when `value`
// is null.
HeaderList page_headers_but(const std::string& name, const char* value) {
  // Names are compared exactly, so `name` must be spelt as in PAGE_HEADERS to replace a header.
  // One that is not there, such as Content-Length, is added to the four.
  HeaderList headers;
  for (const auto& header : PAGE_HEADERS) {
    if (header.first != name) headers.push_back(header);
  }
  if (value != nullptr) headers.emplace_back(name, value);
  return headers;
}

TEST(TreeUpload, WhatAnotherSitesPageCouldSendIsRefusedBeforeItsBody) {
  Site s;
  struct Case {
    const char* what;
    std::string method;
    std::string target;
    HeaderList headers;
    int status;
  };
  // 67108865 is MAX_TREE_BYTES (64 * 1024 * 1024 = 67108864) and one more, the smallest length
  // refused. "lots" has no digit for strtoull to take, which is refused like a length too great.
  // The https page fails on the scheme, the page on port 9999 only on host_allowed.
  const Case cases[] = {
      {"no marker", "POST", TREE_PATH, page_headers_but("X-Velmoran", nullptr),
       403},
      {"another marker", "POST", TREE_PATH, page_headers_but("X-Velmoran", "0"),
       403},
      {"no type", "POST", TREE_PATH, page_headers_but("Content-Type", nullptr),
       415},
      // The three types that a form of another site may send unasked.
      {"text", "POST", TREE_PATH,
       page_headers_but("Content-Type", "text/plain"), 415},
      {"a form", "POST", TREE_PATH,
       page_headers_but("Content-Type", "application/x-www-form-urlencoded"),
       415},
      {"a form's file", "POST", TREE_PATH,
       page_headers_but("Content-Type", "multipart/form-data; boundary=x"),
       415},
      {"another site's page", "POST", TREE_PATH,
       page_headers_but("Origin", "http://evil.example"), 403},
      {"another port's page", "POST", TREE_PATH,
       page_headers_but("Origin", "http://127.0.0.1:9999"), 403},
      {"a page over https", "POST", TREE_PATH,
       page_headers_but("Origin", "https://127.0.0.1:8080"), 403},
      {"another Host", "POST", TREE_PATH,
       page_headers_but("Host", "evil.example:8080"), 403},
      {"too long", "POST", TREE_PATH,
       page_headers_but("Content-Length", "67108865"), 413},
      {"a length that is no number", "POST", TREE_PATH,
       page_headers_but("Content-Length", "lots"), 413},
      {"a preflight", "OPTIONS", TREE_PATH, PAGE_HEADERS, 403},
      {"a preflight of the page", "OPTIONS", "/", PAGE_HEADERS, 403},
      {"a GET", "GET", TREE_PATH, PAGE_HEADERS, 405},
      {"a PUT", "PUT", TREE_PATH, PAGE_HEADERS, 405},
      {"a tree sent elsewhere", "POST", "/api/find?name=BATH", PAGE_HEADERS,
       405},
  };
  for (const Case& c : cases) {
    WebRequest request{c.method, c.target, c.headers, ""};
    WebResponse early;
    // Judged with an empty body, to show that the headers alone decide. The test stops here if
    // they do not, for `early` would then hold no refusal to compare.
    ASSERT_TRUE(refused_before_body(s.site, request, &early)) << c.what;
    EXPECT_EQ(early.status, c.status) << c.what;
    EXPECT_EQ(early.header("X-Content-Type-Options"), "nosniff") << c.what;
    // The same request again, now with the whole tree as its body: the handler must refuse it by
    // itself with the same status.
    WebResponse late = s.send(c.method, c.target, c.headers);
    EXPECT_EQ(late.status, c.status) << c.what;
    EXPECT_FALSE(json::parse(late.body)["error"].get<std::string>().empty())
        << c.what;
    // Nothing that would let another site's page go on.
    for (const auto& header : late.headers) {
      EXPECT_NE(header.first.rfind("Access-Control-", 0), 0u) << c.what;
    }
    // The gazetteer's spelling in capitals, which TREE does not hold, so finding it would mean
    // that the tree was answered.
    EXPECT_EQ(late.body.find("FRESHFORD"), std::string::npos) << c.what;
  }
  EXPECT_EQ(s.send("GET", TREE_PATH, PAGE_HEADERS).header("Allow"), "POST");
}

TEST(TreeUpload, OnlyATreeBringsABody) {
  Site s;
  WebRequest tree{"POST", std::string(TREE_PATH) + "?format=csv", PAGE_HEADERS,
                  ""};
  WebResponse response;
  EXPECT_FALSE(refused_before_body(s.site, tree, &response));
  EXPECT_TRUE(takes_body(tree));
  // The page's headers in any case, and the type with a parameter.
  WebRequest spelt{"POST",
                   TREE_PATH,
                   {{"host", HOST},
                    {"x-velmoran", "1"},
                    {"content-type", "Application/Octet-Stream; x=1"}},
                   ""};
  // No Origin is sent here, and it is checked only when present. The type passes because
  // media_type_of cuts it at the semicolon and the comparison ignores case.
  EXPECT_FALSE(refused_before_body(s.site, spelt, &response)) << response.body;
  EXPECT_FALSE(takes_body(WebRequest{"GET", TREE_PATH, PAGE_HEADERS, ""}));
  EXPECT_FALSE(takes_body(WebRequest{"POST", "/api/find", PAGE_HEADERS, ""}));
  // A search needs neither the marker nor the type, only the right Host.
  EXPECT_FALSE(refused_before_body(
      s.site, WebRequest{"GET", "/api/find?name=BATH", {{"Host", HOST}}, ""},
      &response));
}

TEST(TreeUpload, ABodyAboveTheLimitIsRefused) {
  Site s;
  // Too long by the length of TREE. PAGE_HEADERS gives no Content-Length, so the check of that
  // header cannot be what refuses it: the size of the body itself must be.
  WebResponse r = s.post(TREE_PATH, TREE + std::string(MAX_TREE_BYTES, ' '));
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(json::parse(r.body)["error"],
            "a tree of more than 64 MB is not taken");
}

TEST(TreeUpload, WrongParametersAre400) {
  Site s;
  // In turn: a format and a unit that do not exist, a parameter that a tree does not take, a name
  // given twice, and a malformed escape.
  const char* targets[] = {"?format=pdf", "?unit=furlongs", "?colour=red",
                           "?format=csv&format=json", "?name=%ZZ"};
  for (const char* query : targets) {
    WebResponse r = s.post(std::string(TREE_PATH) + query);
    EXPECT_EQ(r.status, 400) << query;
    EXPECT_FALSE(json::parse(r.body)["error"].get<std::string>().empty());
  }
}

// The lines of `text`, each with its line end.
std::vector<std::string> lines_with_ends(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // The cut falls after the line feed, so a carriage return stays with its line and the lines
    // joined give the text again: "a\r\nb" is cut at 3 and 4 into "a\r\n" and "b". A last line
    // without an end is kept as it is.
    end = end == std::string::npos ? text.size() : end + 1;
    lines.push_back(text.substr(at, end - at));
    at = end;
  }
  return lines;
}

TEST(TreeUpload, ATreeIsAnsweredInEveryFormatOfTheTool) {
  Site s;
  // Goes through the tool's own table, so a format added there is tried here too.
  for (const PlacesFormatInfo& format : PLACES_FORMATS) {
    SCOPED_TRACE(format.name);
    WebResponse r = s.post(std::string(TREE_PATH) +
                           "?name=smith.ged&format=" + format.name);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.header("Content-Type"), format.media_type);
    // What tree_file_name makes of smith.ged: the part before the last dot, with an ending that
    // tells the tree itself from a list of its places.
    std::string stem = format.format == PlacesFormat::gedcom ? "smith-positions"
                                                             : "smith-places";
    EXPECT_EQ(r.header("Content-Disposition"),
              std::string(format.format == PlacesFormat::json ? "inline"
                                                              : "attachment") +
                  "; filename=\"" + stem + "." + format.file_extension + "\"");
    EXPECT_EQ(r.header("Cache-Control"), "no-store");
    // The GEDCOM answer is the sent tree, which spells the place Freshford, so the capitals are
    // not looked for in it.
    if (format.format != PlacesFormat::gedcom) {
      EXPECT_NE(r.body.find("FRESHFORD"), std::string::npos);
    }
  }
}

// A tree's map has the county areas of the server's other maps, and is
// the tool's map of the same tree, for a tree of one county and for one
// whose map spans the country.
TEST(TreeUpload, ATreesMapIsTheTools) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  Site s;
  const std::string wide =
      "0 HEAD\n1 CHAR UTF-8\n0 @F1@ FAM\n1 MARR\n"
      "2 PLAC Freshford, Somerset\n1 RESI\n"
      "2 PLAC Durham, Co. Durham\n0 TRLR\n";
  for (const std::string& tree : {TREE, wide}) {
    SCOPED_TRACE(tree);
    WebResponse r =
        s.post(std::string(TREE_PATH) + "?name=smith.ged&format=svg", tree);
    ASSERT_EQ(r.status, 200) << r.body;
    // Looked for first, because two maps that both lacked their areas would still be equal below.
    EXPECT_NE(r.body.find("class=\"county-area\""), std::string::npos);
    TempDir dir;
    write_file(dir.file("smith.ged"), tree);
    // The file bears the name given in the request and the gazetteer is the same, so that nothing
    // but the way of asking differs between the two maps.
    RunResult tool = run_program(
        dir.path, "", VELMORAN_TOOL_BIN,
        {"places", "smith.ged", "--format", "svg", "--file", SAMPLE});
    // A status of 1 is let through as well as 0, for TREE has places that are not found. Anything
    // higher stops the test before the maps are compared.
    ASSERT_LE(tool.status, 1) << tool.err;
    EXPECT_EQ(r.body, tool.out);
  }
}

TEST(TreeUpload, TheJsonNamesTheTreeAndEachPlace) {
  Site s;
  // The name decodes to C:\trees\smith.ged, and tree_name_of keeps what follows the last
  // backslash.
  WebResponse r =
      s.post(std::string(TREE_PATH) + "?name=C%3A%5Ctrees%5Csmith.ged");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.header("Content-Type"), "application/json");
  json answer = json::parse(r.body);
  // The name without the folders that a browser may give.
  EXPECT_EQ(answer["title"], "3 places of smith.ged, 1 found");
  // Four PLAC lines make three places: Freshford stands under a birth and a death, so it is listed
  // once with 2 events. Boston is outside and Freshfrd is not found, which leaves 1 found.
  ASSERT_EQ(answer["places"].size(), 3u);
  EXPECT_EQ(answer["places"][0]["place"], "Freshford, Somerset, England");
  EXPECT_EQ(answer["places"][0]["events"], 2);
  EXPECT_EQ(answer["places"][0]["outcome"], "found");
  EXPECT_EQ(answer["places"][0]["parish"]["name"], "FRESHFORD");
  EXPECT_EQ(answer["places"][1]["outcome"], "outside");
  EXPECT_EQ(answer["places"][2]["outcome"], "not found");
  EXPECT_EQ(s.post(std::string(TREE_PATH) + "?unit=km").status, 200);
}

// The tree comes back as it was sent, in its own line ends, with a
// position under each place found.
TEST(TreeUpload, TheTreeComesBackWithItsPositions) {
  SKIP_WITHOUT_LON_LAT();
  Site s;
  WebResponse r = s.post(std::string(TREE_PATH) + "?format=gedcom");
  ASSERT_EQ(r.status, 200) << r.body;
  std::vector<std::string> sent = lines_with_ends(TREE);
  std::vector<std::string> kept, added;
  // TREE has no MAP, LATI or LONG lines of its own, so each one met here was added by the answer.
  for (const std::string& line : lines_with_ends(r.body)) {
    bool position = line.rfind("3 MAP", 0) == 0 ||
                    line.rfind("4 LATI ", 0) == 0 ||
                    line.rfind("4 LONG ", 0) == 0;
    (position ? added : kept).push_back(line);
  }
  // Compares order and bytes, line ends included: taking out the added lines must give back the
  // tree that was sent.
  EXPECT_EQ(kept, sent);
  // Three lines for each of the two events make 6; Boston and Freshfrd get none.
  ASSERT_EQ(added.size(), 6u);  // under each of Freshford's two events
  EXPECT_EQ(added[0], "3 MAP\r\n");
  EXPECT_EQ(added[1].substr(0, 10), "4 LATI N51");
  EXPECT_EQ(added[2].substr(0, 9), "4 LONG W2");
  // Only the length is compared, which holds the latitude to four decimals without fixing the
  // digits.
  EXPECT_EQ(added[1].size(), std::string("4 LATI N51.3452\r\n").size());
}

TEST(TreeUpload, WhatIsNotATreeIsRefusedWithTheReadersWords) {
  Site s;
  // In turn: nothing at all, a line that is not GEDCOM, a tree that does not begin with HEAD, and
  // a level that jumps from 0 to 2.
  const char* bodies[] = {"", "hello\n", "0 INDI\n0 TRLR\n",
                          "0 HEAD\n2 CHAR UTF-8\n0 TRLR\n"};
  for (const char* body : bodies) {
    WebResponse r = s.post(TREE_PATH, body);
    EXPECT_EQ(r.status, 400) << body;
    EXPECT_FALSE(json::parse(r.body)["error"].get<std::string>().empty())
        << body;
  }
}

}  // namespace
