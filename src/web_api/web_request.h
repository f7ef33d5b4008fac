// The local web server's requests and responses, free of any HTTP library:
// what a request brings (method, target, headers), what the site serves
// (its gazetteer, its page, its own address), and the response with every
// header it must carry.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web_api/gazetteer_cells.h"
#include "web_api/gazetteer_verdict.h"
#include "web_api/host_check.h"
#include "web_api/lon_lat_pool.h"

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct WebRequest {
  std::string method;  // "GET", "HEAD", ...
  std::string target;  // as sent: the path and the query string
  HeaderList headers;  // names in any case
  std::string body;    // of a POST, whole
};

// A file of the page, built into the server.
struct PageFile {
  const char* path;  // "/", "/page.js", ...
  const char* media_type;
  std::string_view body;
};

struct WebSite {
  std::string gazetteer = "parish.dat";  // read afresh for every request
  // Where the map's land outline and the county names are looked for after
  // the gazetteer's folder.
  std::string data_dir;
  OwnHost own;
  std::vector<PageFile> pages;
  LonLatPool* lon_lat = nullptr;  // shared by the requests; never null
  // The check of the gazetteer, kept between requests; never null.
  GazetteerVerdicts* verdicts = nullptr;
  // The cells of the gazetteer, kept between requests; never null.
  KeptCells* cells = nullptr;
};

struct WebResponse {
  int status = 200;
  HeaderList headers;  // Content-Type and every other header to send
  std::string body;    // left out of the answer to a HEAD request
  // When set, the body instead: written to the stream as it is sent (a
  // long answer), on a thread of its own, so it must own what it writes.
  std::function<void(std::FILE* out)> stream;

  // The value of header `name` (as the handler spells it), or "".
  std::string header(const std::string& name) const;
};

// The whole body of `response`, written by its stream when it has one.
std::string response_body(const WebResponse& response);

// The value of the request header `name`, compared without case; null when
// it is not there.
const std::string* request_header(const WebRequest& request,
                                  const std::string& name);
