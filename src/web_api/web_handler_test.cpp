// The request handler on the sample gazetteer and on small fixtures: every
// path, format and status, the headers every response carries, the Host
// check, and a gazetteer replaced or damaged between requests.
#include "web_api/web_handler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "answers/geo_transform.h"
#include "answers/output_format.h"
#include "answers/svg_writer.h"
#include "answers/text_writer.h"
#include "cell_answers/map_areas.h"
#include "cell_answers/neighbour_query.h"
#include "gazetteer_files/gazetteer_check.h"
#include "harness.h"
#include "texts/message_text.h"
#include "web_api/api_answers.h"

namespace {

using nlohmann::json;

// The gazetteer a Site reads unless its test names another. The tests share this one file, so none
// may write it, and they count on its data: three parishes called WICK, one called BATH.
const std::string SAMPLE =
    std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat";

// A WebSite with the pool, verdicts and cells it points to, new for each test, so that counts such
// as cells.builds start afresh. The pointers lead to members of this same object: a copied Site
// would still point into the first one.
struct Site {
  LonLatPool pool;
  GazetteerVerdicts verdicts;
  KeptCells cells;
  WebSite site;
  // Mutable because get is const and yet records this for its caller.
  mutable bool streamed = false;  // the last response's body was streamed
  explicit Site(const std::string& gazetteer = SAMPLE) {
    site.gazetteer = gazetteer;
    site.own = {"127.0.0.1", 8080};
    // A folder that is not there, so the Chapman codes can come only from beside the gazetteer.
    // ChapmanCodesBesideTheGazetteer relies on this and checks that the name stays out of the
    // refusal.
    site.data_dir = "/nonexistent/velmoran";
    site.pages = {{"/", "text/html; charset=utf-8", "<!DOCTYPE html>"},
                  {"/page.js", "text/javascript; charset=utf-8", "0;"}};
    site.lon_lat = &pool;
    site.verdicts = &verdicts;
    site.cells = &cells;
  }
  // Sends one request through handle_request with a single Host header and no body, and returns
  // the response with its body as one string, whether or not it was streamed.
  WebResponse get(const std::string& target,
                  const std::string& host = "127.0.0.1:8080",
                  const std::string& method = "GET") const {
    WebRequest request{method, target, {{"Host", host}}, ""};
    WebResponse response = handle_request(site, request);
    // Noted before response_body makes one string of the response, after which a streamed answer
    // and a plain one look alike to the test.
    streamed = static_cast<bool>(response.stream);
    response.body = response_body(response);
    return response;
  }
};

json body_json(const WebResponse& response) {
  // With exceptions off, a body that is not JSON gives a discarded value instead of a parse error
  // thrown here; a test can then ask is_discarded.
  return json::parse(response.body, nullptr, false);
}

TEST(WebHandler, NearAnswersInTheToolsJson) {
  Site s;
  // The name goes in as "wick" and comes back as "WICK" below: the case of a name in the query
  // does not matter.
  WebResponse r = s.get("/api/near?name=wick&county=CAI&radius=25");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.header("Content-Type"), "application/json");
  json answer = body_json(r);
  ASSERT_FALSE(answer.is_discarded());
  EXPECT_EQ(answer["command"], "near");
  EXPECT_EQ(answer["centre"]["name"], "WICK");
  EXPECT_EQ(answer["centre"]["county"], "CAI");
  EXPECT_EQ(answer["unit"], "miles");
  bool thurso = false;
  for (const json& p : answer["parishes"]) {
    thurso = thurso || p["name"] == "THURSO";
    EXPECT_LE(p["distance"].get<double>(), 25.0);
    // A build without PROJ answers all the same, with grid positions.
    EXPECT_EQ(p.contains("lat") && p["lat"].is_number(), lon_lat_available());
    EXPECT_TRUE(p["grid_x"].is_number());
  }
  EXPECT_TRUE(thurso);
  // The note is there just when the build cannot give longitude and latitude, so that a reader
  // learns why the positions are missing.
  EXPECT_EQ(answer.contains("note"), !lon_lat_available());
}

// The answer to `target` (without its format) in every format, each with
// its media type and a file name of `stem`, and each listing `listed`.
void expect_every_format(const Site& s, const std::string& target,
                         const std::string& stem, const std::string& listed) {
  struct Case {
    std::string format, type, extension;
  };
  const Case cases[] = {
      {"json", "application/json", "json"},
      {"csv", "text/csv; charset=utf-8", "csv"},
      {"geojson", "application/geo+json", "geojson"},
      {"geojsonseq", "application/geo+json-seq", "geojsons"},
      {"svg", "image/svg+xml", "svg"},
      {"text", "text/plain; charset=utf-8", "txt"},
  };
  for (const Case& c : cases) {
    // The format is joined on with '&', so `target` must already hold a query of at least one
    // parameter.
    WebResponse r = s.get(target + "&format=" + c.format);
    EXPECT_EQ(r.status, 200) << c.format << ": " << r.body;
    EXPECT_EQ(r.header("Content-Type"), c.type) << c.format;
    // Only the JSON is shown in the page; every other one is a download.
    EXPECT_EQ(r.header("Content-Disposition"),
              std::string(c.format == "json" ? "inline" : "attachment") +
                  "; filename=\"" + stem + "." + c.extension + "\"")
        << c.format;
    EXPECT_NE(r.body.find(listed), std::string::npos) << c.format;
  }
}

TEST(WebHandler, EveryFormatWithItsTypeAndASafeFileName) {
  Site s;
  expect_every_format(s, "/api/near?name=WICK&county=cai&radius=25",
                      "near-WICK-CAI", "THURSO");
  // The name decodes to a quote, a semicolon, a space, then x=../../etc: characters that could end
  // the quoted file name early or lead to another folder.
  WebResponse odd = s.get(
      "/api/find?name=%22%3B%20x%3D..%2F..%2Fetc&kind=substring&format=csv");
  ASSERT_EQ(odd.status, 200) << odd.body;
  std::string name = odd.header("Content-Disposition");
  // Traced: the quote, semicolon and space become one underscore, "x" becomes "X", '=' and each
  // '/' become an underscore, and the dots inside the name stay.
  EXPECT_EQ(name, "attachment; filename=\"find-_X_.._.._ETC.csv\"");
}

TEST(WebHandler, SafeFileNames) {
  EXPECT_EQ(safe_file_name("near-ST IVES-CON"), "near-ST_IVES-CON");
  // The leading dot becomes an underscore, so the file is not a hidden one; the second dot stays,
  // and the run of backslash, slash and quote gives a single underscore.
  EXPECT_EQ(safe_file_name("..\\/\"x"), "_._x");
  // Nothing left to name the file by, so a fixed word stands in for it.
  EXPECT_EQ(safe_file_name(""), "answer");
  // Two accented letters are four bytes in UTF-8, and the whole run of them becomes one
  // underscore.
  EXPECT_EQ(safe_file_name("find-\xC3\xA9\xC3\xA9"), "find-_");
  // Long names are cut: 200 letters leave 80.
  EXPECT_EQ(safe_file_name(std::string(200, 'A')).size(), 80u);
}

TEST(WebHandler, AnAmbiguousNameGivesItsCandidatesAndHowToChoose) {
  Site s;
  WebResponse r = s.get("/api/near?name=WICK&radius=10");
  ASSERT_EQ(r.status, 200) << r.body;
  json answer = body_json(r);
  ASSERT_TRUE(answer["candidates"].is_array());
  ASSERT_EQ(answer["candidates"].size(), 3u);
  EXPECT_EQ(answer["candidates"][0]["county"], "CAI");
  EXPECT_EQ(answer["candidates"][0]["county2"], "SCT");
  EXPECT_EQ(answer["candidates"][0]["map_ref"], "ND3650");
  // Picks count from 1 while the array counts from 0, so the candidate at index 2 has pick 3.
  EXPECT_EQ(answer["candidates"][2]["pick"], 3);
  // Each names its record, in file order, so that a page can choose one
  // among parishes that look the same.
  EXPECT_LT(answer["candidates"][0]["record"],
            answer["candidates"][1]["record"]);
  EXPECT_LT(answer["candidates"][1]["record"],
            answer["candidates"][2]["record"]);
  EXPECT_EQ(answer["choose"], "Choose one with county=CODE or pick=N.");

  // Pick 2 is the second candidate of the list above, the WICK of GLA; the number a client reads
  // there is the number it sends back.
  WebResponse picked = s.get("/api/near?name=WICK&radius=10&pick=2");
  ASSERT_EQ(picked.status, 200);
  EXPECT_EQ(body_json(picked)["centre"]["county"], "GLA");

  // THURSO matches one parish, WICK three, so the answer asks about `b` alone and its advice names
  // the parameters with that suffix. When both places of a distance are asked for, a plain county
  // would not say which is meant.
  WebResponse second = s.get("/api/distance?a=THURSO&b=WICK");
  json d = body_json(second);
  EXPECT_EQ(d["parameter"], "b");
  EXPECT_EQ(d["choose"], "Choose one with county_b=CODE or pick_b=N.");
}

// A large answer is written out as a stream instead of being held as one string. Its text must be
// the same as the tool's, byte for byte, so the test runs the tool on the same file and compares.
TEST(WebHandler, AWholeCountryIsStreamed) {
  Site s;
  // 1200 miles is just under the 1242.8 that the API takes as the widest radius, so the answer is
  // about as large as one can be.
  WebResponse r =
      s.get("/api/near?name=WICK&county=CAI&radius=1200&format=csv");
  ASSERT_EQ(r.status, 200);
  EXPECT_TRUE(s.streamed);
  RunResult tool = run_program("/tmp", "", VELMORAN_TOOL_BIN,
                               {"near", "WICK", "1200", "--county", "CAI",
                                "--format", "csv", "--file", SAMPLE});
  // Checked first, because a failed tool run would make the comparison below meaningless; its
  // error text then tells what went wrong.
  ASSERT_EQ(tool.status, 0) << tool.err;
  EXPECT_EQ(r.body, tool.out);
  // The same query with a small radius stays a plain body, which shows that the size of the answer
  // decides and that `streamed` is set anew by each get.
  s.get("/api/near?name=WICK&county=CAI&radius=25&format=csv");
  EXPECT_FALSE(s.streamed);
}

TEST(WebHandler, NearAPosition) {
  Site s;
  // ND3650 is the map reference of the WICK in CAI, so THURSO must be within 25 miles here as it
  // is when the centre is given by name.
  WebResponse r = s.get("/api/near?at=ND3650&radius=25");
  ASSERT_EQ(r.status, 200) << r.body;
  const json answer = body_json(r);
  bool thurso = false;
  for (const json& p : answer["parishes"]) {
    thurso = thurso || p["name"] == "THURSO";
  }
  EXPECT_TRUE(thurso) << r.body;
  // A reference that names no place on the grid is a wrong parameter, not an empty answer.
  EXPECT_EQ(s.get("/api/near?at=XX9999&radius=25").status, 400);
}

TEST(WebHandler, DistanceAndFind) {
  Site s;
  WebResponse r = s.get("/api/distance?a=WICK&county_a=CAI&b=THURSO&unit=km");
  ASSERT_EQ(r.status, 200) << r.body;
  json d = body_json(r);
  EXPECT_EQ(d["unit"], "km");
  // The distance is 19.14 miles, and a kilometre is 0.6214 miles: 19.14 / 0.6214 gives about 30.80
  // km. The tolerance of 0.05 leaves room for rounding.
  EXPECT_NEAR(d["distance"].get<double>(), 19.14 / 0.6214, 0.05);

  WebResponse found = s.get("/api/find?name=WIC&kind=start&county=cai");
  ASSERT_EQ(found.status, 200);
  const json parishes = body_json(found)["parishes"];
  EXPECT_FALSE(parishes.empty());
  for (const json& p : parishes) {
    EXPECT_EQ(p["county"], "CAI");
    // rfind from position 0 can match only at the start, so 0 means that the name begins with WIC.
    EXPECT_EQ(p["name"].get<std::string>().rfind("WIC", 0), 0u);
  }
}

// A query that is well formed but matches nothing gets a 200 with an empty list and a message.
// Only a wrong parameter is a 400, so a client can tell the two apart by status.
TEST(WebHandler, AnEmptyAnswerIsAnAnswer) {
  Site s;
  const char* targets[] = {
      "/api/find?name=NOWHERE-AT-ALL",
      "/api/near?name=NOWHERE-AT-ALL&radius=10",
      "/api/find?name=WICK&county=ZZZ",
  };
  for (const char* target : targets) {
    WebResponse r = s.get(target);
    EXPECT_EQ(r.status, 200) << target << ": " << r.body;
    json answer = body_json(r);
    EXPECT_TRUE(answer["parishes"].empty()) << target;
  }
  EXPECT_EQ(body_json(s.get("/api/near?name=NOWHERE&radius=1"))["message"],
            "no parish matches 'NOWHERE'");
  // Labelled with the command asked, not as a find.
  const struct {
    const char* target;
    const char* command;
    const char* query;
  } labelled[] = {
      {"/api/near?name=NOWHERE&radius=1", "near", "NOWHERE"},
      {"/api/near?name=wick&county=ZZZ&radius=1&format=geojson", "near",
       "WICK"},
      {"/api/distance?a=NOWHERE&b=BATH", "distance", "NOWHERE"},
      {"/api/find?name=NOWHERE", "find", "NOWHERE"},
  };
  // The query is echoed in capitals, as "wick" shows, and a distance names the place that was not
  // found, here its `a`.
  for (const auto& l : labelled) {
    json answer = body_json(s.get(l.target));
    EXPECT_EQ(answer["command"], l.command) << l.target;
    EXPECT_EQ(answer["query"], l.query) << l.target;
  }
  WebResponse csv = s.get("/api/find?name=NOWHERE&format=csv");
  EXPECT_EQ(csv.status, 200);
  EXPECT_EQ(csv.body.find('\n'), csv.body.size() - 1);  // the header alone
}

// Each target is sent as it stands and must give a 400 whose JSON holds exactly the message
// listed. The texts are compared whole, so a change of wording, or of the order in which the
// parameters of a command are listed, has to be made here too.
TEST(WebHandler, WrongParametersAre400WithTheMessage) {
  Site s;
  // `target` is percent-encoded as a browser would send it, while `error` quotes the decoded
  // value: "10%20" is reported as '10 '.
  struct Case {
    std::string target, error;
  };
  // The widest radius is 2000 km in either unit: 2000 times 0.6214 is 1242.8 miles. So 2001 fails
  // with unit=km, and 1e999, which overflows to infinity, fails as too wide, while nan fails as no
  // distance. A NAME of 100 letters is one over the limit and is quoted by its first 40. Messages
  // with "--pick" are in the tool's wording, since only the lookup of the name shows that the
  // number is too high.
  const Case cases[] = {
      {"/api/near?name=WICK&county=CAI&radius=0",
       "RADIUS '0': not a distance greater than 0"},
      {"/api/near?name=WICK&county=CAI&radius=-3",
       "RADIUS '-3': not a distance greater than 0"},
      // Wider than the grid, infinity among them: no answer can use it.
      {"/api/near?name=WICK&county=CAI&radius=1e999",
       "RADIUS '1e999': more than 1242.8 miles, the width of the grid"},
      {"/api/near?name=WICK&county=CAI&radius=2001&unit=km",
       "RADIUS '2001': more than 2000 km, the width of the grid"},
      {"/api/near?name=WICK&county=CAI&radius=1e44&format=svg",
       "RADIUS '1e44': more than 1242.8 miles, the width of the grid"},
      {"/api/near?name=WICK&county=CAI&radius=nan",
       "RADIUS 'nan': not a distance greater than 0"},
      {"/api/near?name=WICK&county=CAI&radius=10%20",
       "RADIUS '10 ': not a distance greater than 0"},
      {"/api/near?name=WICK&county=CAI", "parameter 'radius' is needed"},
      {"/api/near?radius=3", "parameter 'name' or 'at' is needed"},
      {"/api/near?name=WICK&at=ND3650&radius=3",
       "give 'name' or 'at', not both"},
      {"/api/near?at=ND3650&county=CAI&radius=3",
       "'at' names a position, with no parish to choose by county or pick"},
      {"/api/find?name=", "an empty NAME names no parish"},
      {"/api/find?name=" + std::string(100, 'A'),
       "NAME '" + std::string(40, 'A') + "'... is longer than 99 characters"},
      {"/api/find?name=WICK&kind=fuzzy",
       "kind 'fuzzy': not one of exact, start, substring, soundex"},
      {"/api/find?name=WICK&format=xml",
       "format 'xml': not one of text, csv, json, geojson, geojsonseq, svg"},
      {"/api/near?name=WICK&radius=3&unit=furlongs",
       "unit 'furlongs': not miles or km"},
      {"/api/near?name=WICK&radius=3&sorted=yes", "sorted 'yes': not 0 or 1"},
      {"/api/near?name=WICK&radius=3&pick=0",
       "pick '0': not a number from 1 up"},
      {"/api/near?name=WICK&radius=3&pick=4",
       "--pick 4: 'WICK' matches only 3 parishes"},
      {"/api/near?name=BATH&radius=3&pick=2",
       "--pick 2: 'BATH' matches only 1 parish"},
      {"/api/distance?a=WICK&b=BATH&pick_a=7",
       "--pick 7: 'WICK' matches only 3 parishes"},
      {"/api/find?name=WICK&county=ABCD",
       "county 'ABCD': not a county code of three letters"},
      {"/api/near?name=WICK&county=CA&radius=3",
       "county 'CA': not a county code of three letters"},
      {"/api/near?name=WICK&county=&radius=3",
       "county '': not a county code of three letters"},
      {"/api/distance?a=WICK&b=BATH&county_b=S1M",
       "county_b 'S1M': not a county code of three letters"},
      {"/api/distance?a=WICK", "parameter 'b' is needed"},
      {"/api/distance?a=WICK&b=BATH&pick_b=x",
       "pick_b 'x': not a number from 1 up"},
      {"/api/find?name=WICK&radius=3",
       "unknown parameter 'radius' (/api/find takes name, kind, county, "
       "format, extent, size)"},
      {"/api/near?name=BATH&radius=3&extent=300,100,400,200",
       "'extent' is for a map: give it with format=svg"},
      {"/api/near?name=BATH&radius=3&size=640x480&format=csv",
       "'size' is for a map: give it with format=svg"},
      {"/api/near?name=BATH&radius=3&format=svg&extent=300,100,400",
       "extent '300,100,400': not WEST,SOUTH,EAST,NORTH in grid km, from 1 "
       "to 20000 km across each way"},
      {"/api/near?name=BATH&radius=3&format=svg&size=640",
       "size '640': not WIDTHxHEIGHT in pixels, each from 100 to 4000"},
      {"/api/chapman?x=1", "unknown parameter 'x' (/api/chapman takes none)"},
      {"/api/find?name=WICK&name=BATH", "parameter 'name' is given twice"},
      {"/api/find?name=%FF",
       "parameter 'name': not UTF-8 text, or it holds control characters"},
      {"/api/find?name=%", "the query string holds a malformed %-escape"},
  };
  for (const Case& c : cases) {
    WebResponse r = s.get(c.target);
    EXPECT_EQ(r.status, 400) << c.target;
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(body_json(r)["error"], c.error) << c.target;
  }
}

// What is served is a fixed set of page paths plus the API's; any other path is a 404, even that
// of a file which exists beside the server.
TEST(WebHandler, OnlyThePageAndTheApi) {
  Site s;
  EXPECT_EQ(s.get("/").status, 200);
  EXPECT_EQ(s.get("/").header("Content-Type"), "text/html; charset=utf-8");
  // The query of a page is left for the page's script to read; the server gives the same page with
  // or without it.
  EXPECT_EQ(s.get("/?near=BATH&radius=10").status, 200);
  EXPECT_EQ(s.get("/page.js").header("Content-Type"),
            "text/javascript; charset=utf-8");
  // Near misses of real paths: a trailing slash, a doubled slash, capitals, dots plain or escaped,
  // and the gazetteer by its name. None may be tidied into a path that is served.
  const char* missing[] = {"/index.html",
                           "/api",
                           "/api/",
                           "/api/find/",
                           "/../../etc/passwd",
                           "/%2e%2e/etc/passwd",
                           "/data/parish.dat",
                           "/parish.dat",
                           "//",
                           "/page.js/",
                           "/API/FIND?name=WICK"};
  for (const char* target : missing) {
    WebResponse r = s.get(target);
    EXPECT_EQ(r.status, 404) << target;
    // The 404 neither answers the query nor repeats it, as the last target of the list, which asks
    // for WICK, would show.
    EXPECT_EQ(r.body.find("WICK"), std::string::npos);
  }
  // Both forms are legal in HTTP, '*' for the server as a whole and a full address for a proxy,
  // but this server takes only a path that starts with '/'.
  EXPECT_EQ(s.get("*").status, 400);
  EXPECT_EQ(s.get("http://127.0.0.1:8080/").status, 400);
  // The API only reads, so POST is refused on its paths; the Allow header tells the client which
  // methods it may use there.
  WebResponse post = s.get("/api/find?name=WICK", "127.0.0.1:8080", "POST");
  EXPECT_EQ(post.status, 405);
  EXPECT_EQ(post.header("Allow"), "GET, HEAD");
  EXPECT_EQ(s.get("/", "127.0.0.1:8080", "HEAD").status, 200);
}

// Six targets with two hosts make twelve responses, among them a page, API answers, a 404, a 400
// and, for the foreign host, 403s. The headers must be on the refusals as well as on the answers.
TEST(WebHandler, EveryResponseCarriesTheSafetyHeaders) {
  Site s;
  const char* targets[] = {"/",
                           "/page.js",
                           "/nothing",
                           "/api/find?name=WICK",
                           "/api/find?name=",
                           "/api/chapman"};
  for (const char* target : targets) {
    for (const char* host : {"127.0.0.1:8080", "evil.example:8080"}) {
      WebResponse r = s.get(target, host);
      EXPECT_EQ(r.header("X-Content-Type-Options"), "nosniff") << target;
      // Spelled out here instead of taken from CONTENT_SECURITY_POLICY: compared with the
      // constant, a loosened policy would still pass.
      EXPECT_EQ(r.header("Content-Security-Policy"),
                "default-src 'none'; script-src 'self'; style-src 'self'; "
                "img-src 'self'; connect-src 'self'; base-uri 'none'; "
                "form-action 'self'; frame-ancestors 'none'");
      EXPECT_EQ(r.header("Cache-Control"), "no-store");
    }
  }
}

// A page of another site can have its own host name resolve to this machine, and the browser would
// then let it read the answers. The Host header still carries that site's name, so checking it
// keeps such a page out.
TEST(WebHandler, OtherHostsAreRefused) {
  Site s;
  for (const char* host : {"evil.example:8080", "127.0.0.1:9999", "",
                           "localhost.evil.example:8080"}) {
    WebResponse r = s.get("/api/near?name=WICK&county=CAI&radius=25", host);
    EXPECT_EQ(r.status, 403) << host;
    // The refusal must not carry any of the answer along with it.
    EXPECT_EQ(r.body.find("THURSO"), std::string::npos);
  }
  EXPECT_EQ(s.get("/", "localhost:8080").status, 200);
  EXPECT_EQ(s.get("/", "[::1]:8080").status, 200);
  // Built by hand, since get puts in one Host header each time. With none there is nothing to
  // match, which is refused like a wrong one.
  WebRequest none{"GET", "/", {}, ""};
  EXPECT_EQ(handle_request(s.site, none).status, 403);
  // The first value would be allowed by itself, so the 400 shows that the headers are counted
  // before the value is looked at, and that "host" counts as "Host".
  WebRequest two{
      "GET", "/", {{"Host", "127.0.0.1:8080"}, {"host", "evil:1"}}, ""};
  EXPECT_EQ(handle_request(s.site, two).status, 400);
}

// What the server answers for a gazetteer that the check finds damaged:
// the check's first damage and how many problems it finds, naming the
// file without its folders, and the advice to run the check.
std::string refusal(const std::string& content) {
  CheckReport report = check_gazetteer(content, "parish.dat");
  EXPECT_FALSE(report.damage.empty());
  // EXPECT_FALSE does not stop the function; without this return, the lines below would read the
  // first element of an empty vector.
  if (report.damage.empty()) return "";
  // `damage` holds positions in `problems`, so the first damage need not be the first problem
  // listed. The total counts the problems of both kinds.
  return report.problems[report.damage[0]] + " (" +
         counted(static_cast<long>(report.problems.size()), "problem",
                 "problems") +
         " in all); try velmoran-gazetteer check parish.dat";
}

// One Site lives through a file that is missing, written, replaced and damaged. Each answer must
// follow the file as it is then, so whatever the Site keeps between requests has to be dropped
// when the file changes.
TEST(WebHandler, TheGazetteerAsItIsAtEachRequest) {
  TempDir dir;
  std::string path = dir.file("parish.dat");
  // Made while parish.dat is not there yet: a Site only takes the path, and the file is looked for
  // at each request.
  Site s(path);
  const std::string near = "/api/near?name=ALPHA&radius=100&unit=km";

  // The server's folders are its own: a message names the file alone.
  const std::string name = "parish.dat";
  WebResponse missing = s.get(near);
  EXPECT_EQ(missing.status, 503);
  EXPECT_EQ(body_json(missing)["error"],
            name + ": cannot open the gazetteer: No such file or directory");

  // BETA lies 3 km east and 4 km north of ALPHA, so 5 km away and well inside the 100 km asked.
  write_gazetteer(path, {{"ALPHA", "AAA", "ENG", "", 100, 100},
                         {"BETA", "AAA", "ENG", "", 103, 104}});
  WebResponse two = s.get(near);
  ASSERT_EQ(two.status, 200) << two.body;
  EXPECT_EQ(body_json(two)["parishes"].size(), 2u);

  // Replaced by a rename, as build does: the next request reads the new file.
  std::string next = dir.file("parish.dat.new");
  // GAMMA is 5 km east of ALPHA, so the answer grows from two parishes to three once this file is
  // in place.
  write_gazetteer(next, {{"ALPHA", "AAA", "ENG", "", 100, 100},
                         {"BETA", "AAA", "ENG", "", 103, 104},
                         {"GAMMA", "AAA", "ENG", "", 105, 100}});
  // The new file is written in the same folder because a rename replaces a file in one step only
  // within one file system; a reader sees the old file or the new one, not half of each.
  ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
  EXPECT_EQ(body_json(s.get(near))["parishes"].size(), 3u);

  struct Damage {
    std::string content, error;
  };
  std::string record = record_line("ALPHA", "AAA", "ENG", "", 100, 100);
  const std::string check = "; try velmoran-gazetteer check " + name;
  // An empty file, one with three bytes left over after a whole record, and two whose first or
  // last record ends in two line feeds in place of CR LF. Those two keep their length: 65 bytes
  // and the two make 67, so the size alone does not give them away.
  const Damage damages[] = {
      {"", refusal("")},
      {record + "xyz", refusal(record + "xyz")},
      {record.substr(0, 65) + "\n\n" + record,
       name +
           ": its first record does not end in CR LF, as every 67-byte "
           "record of a gazetteer does" +
           check},
      {record + record.substr(0, 65) + "\n\n",
       name +
           ": its last record does not end in CR LF, as every 67-byte "
           "record of a gazetteer does" +
           check},
  };
  // Each content is written over the same path, so a verdict on the one before must not be used
  // for the next.
  for (const Damage& d : damages) {
    write_file(path, d.content);
    WebResponse r = s.get(near);
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(body_json(r)["error"], d.error);
    EXPECT_EQ(r.body.find(dir.path), std::string::npos) << r.body;
  }
  // A wrong value is still a wrong value; the page is still served.
  EXPECT_EQ(s.get("/").status, 200);
}

TEST(WebHandler, ADamagedGazetteerIsRefusedNeverAnswered) {
  // Records that keep their 67 bytes and CR LF, so that only a check of
  // every record finds what is wrong with them.
  const std::string bath = record_line("BATH", "SOM", "ENG", "", 374, 164);
  // BOX comes after BATH in the order of names, so `bath + box` is a sound file and `box + bath`
  // is one out of order.
  const std::string box = record_line("BOX", "WIL", "ENG", "", 384, 168);
  std::string random_bytes;
  for (int i = 0; i < 65; ++i) {
    // A fixed formula, so that a failure can be repeated: it gives 11, 48, 85 and so on. As 37 is
    // odd, no value comes twice within the 65 bytes.
    random_bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
  }
  random_bytes += "\r\n";
  std::string with_nul = bath;
  // std::string keeps the NUL as an ordinary byte, so the record is still 67 bytes long.
  with_nul[5] = '\0';
  struct Damage {
    const char* what;
    std::string content;
  };
  // Each content differs from a sound file in one respect only, which `what` names in the trace of
  // a failure.
  const Damage damages[] = {
      {"out of order", box + bath},
      {"random bytes", bath + random_bytes + box},
      {"a NUL in a name", with_nul + box},
      {"letters in a grid position",
       bath + record_line("BOX", "WIL", "ENG", "", "ABCD", " 168")},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    TempDir dir;
    std::string path = dir.file("parish.dat");
    write_file(path, d.content);
    Site s(path);
    // One target for each way into the file: a find, a search round a name, a distance and a
    // search round a position. All are refused, even where the record asked for is itself whole,
    // since the rest of the file cannot be relied on.
    for (const std::string target :
         {"/api/find?name=BATH", "/api/near?name=BATH&radius=20",
          "/api/distance?a=BATH&b=BOX", "/api/near?at=ST7464&radius=20"}) {
      WebResponse r = s.get(target);
      EXPECT_EQ(r.status, 503) << target;
      EXPECT_EQ(body_json(r)["error"], refusal(d.content)) << target;
      // The folders of the file are not the request's to see.
      EXPECT_EQ(r.body.find(dir.path), std::string::npos) << r.body;
    }
    // A map reference that disagrees with its position is what build warns
    // of and keeps: answered.
    write_file(path + ".new",
               bath + record_line("BOX", "WIL", "ENG", "ST7464", 384, 168));
    // Put in place under the Site that has just refused this path, so the refusal must not outlast
    // the damaged file. ST7464 is the square of BATH, while BOX stands at 384, 168: a
    // disagreement, but not damage.
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    EXPECT_EQ(s.get("/api/find?name=BOX").status, 200);
    // Mended and put in its place, as build does, it is answered at once.
    write_file(path + ".new", bath + box);
    ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
    EXPECT_EQ(s.get("/api/find?name=BATH").status, 200);
  }
}

TEST(WebHandler, AMapOfTheExtentAndSizeAsked) {
  Site s;
  // The map without an extent, kept to compare the cut-out below with: its media type and its
  // number of dots.
  WebResponse whole = s.get("/api/near?name=BATH&radius=10&format=svg");
  ASSERT_EQ(whole.status, 200) << whole.body;
  // A square of 30 km west of Bath's, in a frame of 300 by 300 pixels.
  WebResponse part = s.get(
      "/api/near?name=BATH&radius=10&format=svg&extent=340,150,370,180&"
      "size=300x300");
  ASSERT_EQ(part.status, 200) << part.body;
  EXPECT_EQ(part.header("Content-Type"), whole.header("Content-Type"));
  // The extent is west 340, south 150, east 370, north 180, hence 30 by 30. In SVG y grows
  // downwards while grid north grows upwards, so y is negated and the top edge is at -180.
  EXPECT_NE(part.body.find("<rect class=\"frame\" x=\"340\" y=\"-180\" "
                           "width=\"30\" height=\"30\""),
            std::string::npos)
      << part.body.substr(0, 2000);
  EXPECT_NE(part.body.find("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                           "width=\"302\""),
            std::string::npos);
  // Fewer dots than the whole answer's: those east of the frame are left
  // out; each names its record.
  auto count = [](const std::string& text, const std::string& part_text) {
    size_t n = 0;
    // The search goes on one character after the start of each match, so each occurrence is
    // counted once.
    for (size_t at = text.find(part_text); at != std::string::npos;
         at = text.find(part_text, at + 1)) {
      ++n;
    }
    return n;
  };
  size_t dots = count(part.body, "<circle class=\"parish\"");
  EXPECT_GT(dots, 0u);
  // 10 miles are about 16 km, so the dots lie between about 358 and 390 east. The frame ends at
  // 370, which leaves out those beyond it and BATH itself, at 374.
  EXPECT_LT(dots, count(whole.body, "<circle class=\"parish\""));
  const std::string dot = "<circle class=\"parish\"";
  for (size_t at = part.body.find(dot); at != std::string::npos;
       at = part.body.find(dot, at + 1)) {
    // Cut from the start of the circle to its closing '>', so that a data-record of some later
    // element cannot make up for one missing here.
    std::string element = part.body.substr(at, part.body.find('>', at) - at);
    EXPECT_NE(element.find(" data-record=\""), std::string::npos) << element;
  }
}

TEST(WebHandler, ChapmanCodesBesideTheGazetteer) {
  Site s;
  WebResponse r = s.get("/api/chapman");
  ASSERT_EQ(r.status, 200) << r.body;
  json codes = body_json(r)["codes"];
  ASSERT_FALSE(codes.empty());
  std::string previous, caithness;
  for (const json& c : codes) {
    // Starts from the empty string, which is less than any code. The comparison is strict, so a
    // code listed twice fails as well as one out of order.
    EXPECT_LT(previous, c["code"].get<std::string>());  // in order of code
    previous = c["code"];
    if (c["code"] == "CAI") caithness = c["name"];
  }
  EXPECT_EQ(caithness, "Caithness");

  TempDir dir;
  // A folder with neither gazetteer nor codes, so there is nothing to answer from, and neither
  // this folder nor data_dir may show in the refusal.
  Site elsewhere(dir.file("parish.dat"));
  WebResponse none = elsewhere.get("/api/chapman");
  EXPECT_EQ(none.status, 503);
  EXPECT_EQ(none.body.find(dir.path), std::string::npos) << none.body;
  EXPECT_EQ(none.body.find("/nonexistent"), std::string::npos) << none.body;
  // The columns are in another order, with one more than is needed and CR LF line ends: they must
  // be found by the names in the heading, and the CR must not stay on "A shire". No parish.dat is
  // needed for this answer.
  write_file(dir.file("chapman-codes.tsv"),
             "note\tcode\tname\r\nx\tAAA\tA shire\r\n");
  json one = body_json(elsewhere.get("/api/chapman"));
  ASSERT_EQ(one["codes"].size(), 1u);
  EXPECT_EQ(one["codes"][0]["name"], "A shire");
  // A heading without a `code` column is a file that cannot be used, which is a 503 like a missing
  // one, not an empty list.
  write_file(dir.file("chapman-codes.tsv"), "county\tname\n");
  EXPECT_EQ(elsewhere.get("/api/chapman").status, 503);
}

// The parishes of a JSON answer as name and county, in order.
std::vector<std::string> names_of(const json& parishes) {
  std::vector<std::string> names;
  for (const json& p : parishes) {
    names.push_back(p["name"].get<std::string>() + " " +
                    p["county"].get<std::string>());
  }
  return names;
}

TEST(WebHandler, NeighboursAsTheToolAnswersThem) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  Site s;
  // The server answers from the whole file's cells, the tool from the
  // cells round the centre: the margin makes them the same.
  std::vector<std::string> warnings;
  // The tool's side needs the same coast as the server's, because cells are cut at the coast; with
  // another one the borders would differ.
  CellOptions options = map_cell_options(
      true, find_map_sources({SAMPLE, ""}, "", "", &warnings).coast);
  // The same question twice: `query` as the request puts it, `name` and `county` as the tool's own
  // function takes them. The two must be kept in step by hand.
  struct Case {
    std::string query;  // of the request
    std::string name, county;
  };
  const Case cases[] = {
      {"name=BATH&county=SOM", "BATH", "SOM"},
      {"name=wick&county=cai", "WICK", "CAI"},
      {"name=NEWPORT&county=IOW", "NEWPORT", "IOW"},  // on an island
      {"name=LIMPLEY%20STOKE", "LIMPLEY STOKE", ""},  // shares its square
      {"name=KIRKWALL&unit=km", "KIRKWALL", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    WebResponse r = s.get("/api/neighbours?" + c.query + "&format=text");
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.header("Content-Type"), "text/plain; charset=utf-8");
    AnswerRequest request;
    request.kind = AnswerKind::neighbours;
    request.names = {c.name};
    // Read from the request's text, so that both sides answer in one unit without a field of its
    // own in Case.
    request.unit =
        c.query.find("unit=km") != std::string::npos ? Unit::km : Unit::miles;
    request.choices = {{c.county, 0}};
    AnswerResult tool = neighbour_query(SAMPLE, request, options);
    ASSERT_EQ(tool.status, AnswerStatus::found) << tool.message;
    EXPECT_EQ(r.body, written_answer(write_answer_text, tool.answer));
  }
  // Five requests for five places, and the cells were built for the first of them alone.
  EXPECT_EQ(s.cells.builds, 1);
}

TEST(WebHandler, NeighboursNearestFirstAndEachListsTheOtherBack) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  Site s;
  WebResponse r = s.get("/api/neighbours?name=BATH&county=SOM&unit=km");
  ASSERT_EQ(r.status, 200) << r.body;
  json answer = body_json(r);
  EXPECT_EQ(answer["command"], "neighbours");
  EXPECT_EQ(answer["unit"], "km");
  json parishes = answer["parishes"];
  // The loop below starts at the second parish, so with fewer than three there would be next to
  // nothing to check.
  ASSERT_GT(parishes.size(), 2u);
  // The centre first, in its own cell; the others border it, nearest first.
  EXPECT_EQ(parishes[0]["record"], answer["centre"]["record"]);
  EXPECT_EQ(parishes[0]["shares_cell"], true);
  double last = 0;
  for (size_t i = 1; i < parishes.size(); ++i) {
    const json& p = parishes[i];
    EXPECT_EQ(p["shares_cell"], false) << p;
    EXPECT_GT(p["border"].get<double>(), 0) << p;
    // Equal distances may follow one another; only a nearer parish after a farther one is wrong.
    EXPECT_GE(p["distance"].get<double>(), last) << p;
    last = p["distance"];
    // The county and pick=1 settle a name that several parishes have. Without them the answer
    // would list candidates and no neighbours.
    WebResponse back =
        s.get("/api/neighbours?name=" + p["name"].get<std::string>() +
              "&county=" + p["county"].get<std::string>() + "&pick=1");
    ASSERT_EQ(back.status, 200) << back.body;
    bool listed = false;
    // Given a name of its own, because the loop reads from inside it: an element of a temporary
    // would be gone once the loop began.
    const json listing = body_json(back);
    for (const json& q : listing["parishes"]) {
      // Compared by record, since a name need not belong to one parish only.
      listed = listed || q["record"] == answer["centre"]["record"];
    }
    EXPECT_TRUE(listed) << p["name"] << " does not list BATH";
  }
  // The two parishes of one square share its cell, and say so.
  json shared = body_json(s.get("/api/neighbours?name=FRESHFORD"));
  // Stops the test here if the second parish is missing, as the lines below read it by its index.
  ASSERT_GE(shared["parishes"].size(), 2u);
  EXPECT_EQ(names_of(shared["parishes"])[1], "LIMPLEY STOKE WIL");
  EXPECT_EQ(shared["parishes"][1]["shares_cell"], true);
  // Parishes with a cell in common have no line between them, so the length of their border is 0.
  EXPECT_EQ(shared["parishes"][1]["border"], 0.0);
  // An island parish borders the parishes of its island only.
  for (const std::string& n : names_of(body_json(
           s.get("/api/neighbours?name=NEWPORT&county=IOW"))["parishes"])) {
    EXPECT_EQ(n.substr(n.size() - 3), "IOW") << n;
  }
  // The cells were worked out once for all of these.
  EXPECT_EQ(s.cells.builds, 1);
}

TEST(WebHandler, NeighboursOfAPositionAndOfANameOfSeveral) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  Site s;
  // The square's centre lies in the cell of its parish.
  json at = body_json(s.get("/api/neighbours?at=ST7464"));
  // The request gave only a position, yet the centre has a name: the parish whose cell holds the
  // position becomes the centre, and it is first in the list as with a name.
  EXPECT_EQ(at["centre"]["name"], "BATH");
  EXPECT_EQ(at["parishes"][0]["name"], "BATH");
  json several = body_json(s.get("/api/neighbours?name=WICK"));
  ASSERT_EQ(several["candidates"].size(), 3u);
  EXPECT_EQ(several["command"], "neighbours");
  EXPECT_EQ(several["choose"], "Choose one with county=CODE or pick=N.");
  // Pick 1 is the first candidate, the WICK of CAI, just as it is for /api/near.
  json picked = body_json(s.get("/api/neighbours?name=WICK&pick=1"));
  EXPECT_EQ(picked["centre"]["county"], "CAI");
}

TEST(WebHandler, NeighboursInEveryFormat) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  Site s;
  expect_every_format(s, "/api/neighbours?name=BATH&county=SOM",
                      "neighbours-BATH-SOM", "CORSTON");
}

// Makes each map twice, by a request and by the tool's functions called one after another, and
// compares the SVG byte for byte. The server may keep areas from one request to the next, but that
// must not change what is drawn.
TEST(WebHandler, TheServersMapsAreTheTools) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  Site s;
  std::vector<std::string> warnings;
  struct Case {
    std::string target;
    AnswerKind kind;
    std::string name, county, radius;
  };
  const Case cases[] = {
      {"/api/near?name=BATH&radius=10&format=svg", AnswerKind::near, "BATH", "",
       "10"},
      // The whole country, from the county areas that the server keeps.
      {"/api/near?name=BATH&radius=1000&format=svg", AnswerKind::near, "BATH",
       "", "1000"},
      {"/api/neighbours?name=BATH&county=SOM&format=svg",
       AnswerKind::neighbours, "BATH", "SOM", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    WebResponse r = s.get(c.target);
    ASSERT_EQ(r.status, 200) << r.body;
    // County areas are drawn on the server's maps as on the tool's.
    AnswerRequest request;
    request.kind = c.kind;
    request.names = {c.name};
    request.choices = {{c.county, 0}};
    request.radius = c.radius;
    MapSources map = find_map_sources({SAMPLE, ""}, "", "", &warnings);
    CellOptions options = map_cell_options(true, map.coast);
    // Neighbours need the cells and so take `options`; the parishes within a radius are found
    // without them.
    AnswerResult tool = c.kind == AnswerKind::neighbours
                            ? neighbour_query(SAMPLE, request, options)
                            : answer_query(SAMPLE, request);
    ASSERT_TRUE(tool.answered) << tool.message;
    // The map's sources are put into the answer after the query has filled it and before
    // add_map_areas and write_svg use it.
    tool.answer.map = map;
    GazetteerReader reader;
    ASSERT_EQ(open_gazetteer(&reader, SAMPLE.c_str()), OpenStatus::opened);
    GazetteerAreas areas;
    std::string error;
    ASSERT_TRUE(load_gazetteer_areas(&reader, options, &areas, &error))
        << error;
    ASSERT_TRUE(add_map_areas(areas, &tool.answer, &error)) << error;
    // Makes sure that there are areas to compare; two maps that both lacked them would be equal
    // too.
    ASSERT_FALSE(tool.answer.map.county_areas.empty());
    EXPECT_EQ(r.body, written_answer(write_svg, tool.answer));
  }
}

TEST(WebHandler, TheParishesOfTheCellThatHoldsASpot) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  Site s;
  struct Case {
    std::string spot;
    std::vector<std::string> parishes;
  };
  // A square is 1 km wide and named by its south-west corner, so BATH at 374, 164 has its centre
  // at 374.5, 164.5. The second spot is near another corner of that square and still in the same
  // cell.
  const Case cases[] = {
      // The centre of a parish's square lies in its cell.
      {"x=374.5&y=164.5", {"BATH SOM"}},
      {"x=374.9&y=164.1", {"BATH SOM"}},
      // Those of one square share its cell, in file order.
      {"x=378.5&y=160.5", {"FRESHFORD SOM", "LIMPLEY STOKE WIL"}},
      // The Solent, between the island and the mainland: in reach of
      // parishes on both sides, but sea.
      {"x=434.5&y=92.5", {}},
      // Far out at sea, out of every parish's reach.
      {"x=-90&y=-90", {}},
  };
  for (const Case& c : cases) {
    WebResponse r = s.get("/api/cell?" + c.spot);
    ASSERT_EQ(r.status, 200) << c.spot << ": " << r.body;
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    json answer = body_json(r);
    EXPECT_EQ(answer["command"], "cell");
    EXPECT_EQ(names_of(answer["parishes"]), c.parishes) << c.spot;
    // The message is there just when no parish is, so a client may take its presence as the sign
    // of an empty answer.
    EXPECT_EQ(answer.contains("message"), c.parishes.empty()) << c.spot;
    for (const json& p : answer["parishes"]) {
      EXPECT_TRUE(p["record"].is_number()) << p;
    }
  }
  EXPECT_EQ(body_json(s.get("/api/cell?x=0&y=0"))["message"],
            "no parish's cell holds this spot");
}

// Runs in a build without cells as well: the parameters are checked before anything else, so a
// wrong value is a 400 there too, not the 503 of
// WithoutCellsNeighboursAndSpotsAreRefusedSayingWhy.
TEST(WebHandler, WrongNeighboursAndCellParametersAre400) {
  Site s;
  struct Case {
    std::string target, error;
  };
  // A position is a plain decimal number and nothing more: a leading space, a unit, "nan" and
  // hexadecimal are refused, though the C library's number parser would take them in whole or in
  // part. 1e6 is a number, but beyond the 100000 km allowed.
  const Case cases[] = {
      {"/api/neighbours", "parameter 'name' or 'at' is needed"},
      {"/api/neighbours?name=BATH&radius=3",
       "unknown parameter 'radius' (/api/neighbours takes name, at, county, "
       "pick, unit, format, extent, size)"},
      {"/api/neighbours?name=BATH&at=ST7464", "give 'name' or 'at', not both"},
      {"/api/neighbours?at=ST7464&pick=1",
       "'at' names a position, with no parish to choose by county or pick"},
      {"/api/neighbours?name=WICK&pick=4",
       "--pick 4: 'WICK' matches only 3 parishes"},
      {"/api/neighbours?name=WICK&county=C1I",
       "county 'C1I': not a county code of three letters"},
      {"/api/neighbours?name=BATH&unit=furlongs",
       "unit 'furlongs': not miles or km"},
      {"/api/neighbours?name=BATH&format=xml",
       "format 'xml': not one of text, csv, json, geojson, geojsonseq, svg"},
      {"/api/neighbours?name=BATH&extent=300,100,400,200",
       "'extent' is for a map: give it with format=svg"},
      {"/api/cell?x=374", "parameter 'y' is needed"},
      {"/api/cell?y=164", "parameter 'x' is needed"},
      {"/api/cell?x=east&y=164",
       "x 'east': not a grid position in km, from -100000 to 100000"},
      {"/api/cell?x=374&y=%20164",
       "y ' 164': not a grid position in km, from -100000 to 100000"},
      {"/api/cell?x=374&y=164km",
       "y '164km': not a grid position in km, from -100000 to 100000"},
      {"/api/cell?x=1e6&y=164",
       "x '1e6': not a grid position in km, from -100000 to 100000"},
      {"/api/cell?x=nan&y=164",
       "x 'nan': not a grid position in km, from -100000 to 100000"},
      {"/api/cell?x=0x10&y=164",
       "x '0x10': not a grid position in km, from -100000 to 100000"},
      {"/api/cell?x=1&y=1&format=svg",
       "unknown parameter 'format' (/api/cell takes x, y)"},
  };
  for (const Case& c : cases) {
    WebResponse r = s.get(c.target);
    EXPECT_EQ(r.status, 400) << c.target;
    EXPECT_EQ(body_json(r)["error"], c.error) << c.target;
  }
  // Nothing about a value needs the cells.
  EXPECT_EQ(s.cells.builds, 0);
}

TEST(WebHandler, TheCellsOfAGazetteerReplacedOrDamaged) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  TempDir dir;
  std::string path = dir.file("parish.dat");
  Site s(path);
  // There is no file yet, so both answers fail, and the count of builds below shows that such a
  // failure is not a build.
  EXPECT_EQ(s.get("/api/cell?x=100.5&y=100.5").status, 503);
  EXPECT_EQ(s.get("/api/neighbours?name=ALPHA").status, 503);
  // Only two parishes, 10 km apart on one line, so each borders the other and the line between
  // their cells is halfway.
  write_gazetteer(path, {{"ALPHA", "AAA", "ENG", "", 100, 100},
                         {"BETA", "AAA", "ENG", "", 110, 100}});
  EXPECT_EQ(
      names_of(body_json(s.get("/api/neighbours?name=ALPHA"))["parishes"]),
      (std::vector<std::string>{"ALPHA AAA", "BETA AAA"}));
  // The spot between them, nearer BETA.
  EXPECT_EQ(names_of(body_json(s.get("/api/cell?x=106&y=100.5"))["parishes"]),
            (std::vector<std::string>{"BETA AAA"}));
  const std::string next = dir.file("parish.dat.new");
  // GAMMA at 104 takes the place of BETA at 110. The spot at 106 was 4.5 km from the centre of
  // BETA's square at 110.5; it is now 1.5 km from GAMMA's at 104.5, against 5.5 km from ALPHA's.
  write_gazetteer(next, {{"ALPHA", "AAA", "ENG", "", 100, 100},
                         {"GAMMA", "AAA", "ENG", "", 104, 100}});
  ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
  EXPECT_EQ(
      names_of(body_json(s.get("/api/neighbours?name=ALPHA"))["parishes"]),
      (std::vector<std::string>{"ALPHA AAA", "GAMMA AAA"}));
  EXPECT_EQ(names_of(body_json(s.get("/api/cell?x=106&y=100.5"))["parishes"]),
            (std::vector<std::string>{"GAMMA AAA"}));
  // One build for each of the two sound files; the second request on each used the cells of the
  // first.
  EXPECT_EQ(s.cells.builds, 2);
  // A damaged file is refused, as every answer of it is.
  write_file(path, record_line("BETA", "AAA", "ENG", "", 110, 100) +
                       record_line("ALPHA", "AAA", "ENG", "", 100, 100));
  for (const char* target :
       {"/api/cell?x=100.5&y=100.5", "/api/neighbours?name=ALPHA"}) {
    WebResponse r = s.get(target);
    EXPECT_EQ(r.status, 503) << target;
    EXPECT_NE(body_json(r)["error"].get<std::string>().find(
                  "try velmoran-gazetteer check parish.dat"),
              std::string::npos)
        << r.body;
  }
  // The damaged file was refused before any cells were made from it, and the cells kept from the
  // file before it were not used to answer.
  EXPECT_EQ(s.cells.builds, 2);
}

// Sixteen threads ask for four targets on a Site that has no cells yet, so several are likely to
// need them at the same moment. One build must serve them all.
TEST(WebHandler, ManyRequestsAtOnceShareTheCells) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  Site s;
  const std::string targets[] = {
      "/api/neighbours?name=BATH&county=SOM",
      "/api/cell?x=374.5&y=164.5",
      "/api/near?name=BATH&radius=5&format=svg",
      "/api/neighbours?name=WICK&county=CAI&format=svg",
  };
  // Given its full size before the threads start: each writes an element of its own, and the
  // vector is not moved while they run.
  std::vector<int> statuses(16, 0);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < statuses.size(); ++i) {
    // `i` is copied because the loop changes it while the threads run; the rest is shared by
    // reference and outlives them, as they are joined below.
    threads.emplace_back([&, i] {
      WebRequest request{
          "GET", targets[i % 4], {{"Host", "127.0.0.1:8080"}}, ""};
      // Calls handle_request directly, because get writes the Site's `streamed`, which the threads
      // would then write all at once.
      statuses[i] = handle_request(s.site, request).status;
    });
  }
  for (std::thread& t : threads) t.join();
  for (int status : statuses) EXPECT_EQ(status, 200);
  EXPECT_EQ(s.cells.builds, 1);
}

TEST(WebHandler, WithoutCellsNeighboursAndSpotsAreRefusedSayingWhy) {
  // The opposite of the skip in the tests above: this one runs only in a build that has no cells.
  if (cells_available()) GTEST_SKIP() << "this build has parish cells";
  Site s;
  for (const char* target :
       {"/api/neighbours?name=BATH", "/api/cell?x=374.5&y=164.5"}) {
    WebResponse r = s.get(target);
    EXPECT_EQ(r.status, 503) << target;
    EXPECT_EQ(body_json(r)["error"], BUILT_WITHOUT_GEOS) << target;
  }
  // The maps are drawn as they were, without county areas.
  WebResponse map = s.get("/api/near?name=BATH&radius=5&format=svg");
  EXPECT_EQ(map.status, 200);
  // The map still comes, with a 200; only the shading of the counties, which is made from the
  // cells, is left out.
  EXPECT_EQ(map.body.find("county-area"), std::string::npos);
}

}  // namespace
