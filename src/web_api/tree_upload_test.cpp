// A family tree sent to the request handler: what another site's page
// could send is refused on its headers alone, before a body is read, and a
// tree sent as the page sends it is answered in every format of the tool.
#include "web_api/tree_upload.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "web_api/web_handler.h"

namespace {

using nlohmann::json;

const std::string SAMPLE =
    std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat";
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

struct Site {
  LonLatPool pool;
  GazetteerVerdicts verdicts;
  WebSite site;
  Site() {
    site.gazetteer = SAMPLE;
    site.own = {"127.0.0.1", 8080};
    site.data_dir = "/nonexistent/velmoran";
    site.lon_lat = &pool;
    site.verdicts = &verdicts;
  }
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
  const Case cases[] = {
      {"no marker", "POST", TREE_PATH, page_headers_but("X-Velmoran", nullptr),
       403},
      {"another marker", "POST", TREE_PATH, page_headers_but("X-Velmoran", "0"),
       403},
      {"no type", "POST", TREE_PATH, page_headers_but("Content-Type", nullptr),
       415},
      // The three types that a form of another site may send unasked.
      {"text", "POST", TREE_PATH, page_headers_but("Content-Type", "text/plain"),
       415},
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
    ASSERT_TRUE(refused_before_body(s.site, request, &early)) << c.what;
    EXPECT_EQ(early.status, c.status) << c.what;
    EXPECT_EQ(early.header("X-Content-Type-Options"), "nosniff") << c.what;
    WebResponse late = s.send(c.method, c.target, c.headers);
    EXPECT_EQ(late.status, c.status) << c.what;
    EXPECT_FALSE(json::parse(late.body)["error"].get<std::string>().empty())
        << c.what;
    // Nothing that would let another site's page go on.
    for (const auto& header : late.headers) {
      EXPECT_NE(header.first.rfind("Access-Control-", 0), 0u) << c.what;
    }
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
  EXPECT_FALSE(refused_before_body(s.site, spelt, &response))
      << response.body;
  EXPECT_FALSE(takes_body(WebRequest{"GET", TREE_PATH, PAGE_HEADERS, ""}));
  EXPECT_FALSE(takes_body(WebRequest{"POST", "/api/find", PAGE_HEADERS, ""}));
  EXPECT_FALSE(refused_before_body(
      s.site, WebRequest{"GET", "/api/find?name=BATH", {{"Host", HOST}}, ""},
      &response));
}

TEST(TreeUpload, ABodyAboveTheLimitIsRefused) {
  Site s;
  WebResponse r = s.post(TREE_PATH, TREE + std::string(MAX_TREE_BYTES, ' '));
  EXPECT_EQ(r.status, 413);
  EXPECT_EQ(json::parse(r.body)["error"], "a tree of more than 64 MB is not taken");
}

TEST(TreeUpload, WrongParametersAre400) {
  Site s;
  const char* targets[] = {"?format=pdf", "?unit=furlongs", "?colour=red",
                           "?format=csv&format=json", "?name=%ZZ"};
  for (const char* query : targets) {
    WebResponse r = s.post(std::string(TREE_PATH) + query);
    EXPECT_EQ(r.status, 400) << query;
    EXPECT_FALSE(json::parse(r.body)["error"].get<std::string>().empty());
  }
}

}  // namespace
