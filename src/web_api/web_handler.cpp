/*
 * Turns a request into a response in two layers. routed checks the method, the Host, and the
 * length and form of the target, in that order, and only then looks for a page or hands the
 * decoded query to api_answer. handle_request wraps it, turns exceptions into a 500 and adds the
 * common headers last, so refusals and errors carry them too.
 */
#include "web_api/web_handler.h"

#include <strings.h>

#include <exception>

#include "web_api/api_answers.h"
#include "web_api/query_string.h"

const char* const CONTENT_SECURITY_POLICY =
    "default-src 'none'; script-src 'self'; style-src 'self'; "
    "img-src 'self'; connect-src 'self'; base-uri 'none'; "
    "form-action 'self'; frame-ancestors 'none'";

namespace {

// The longest target taken; the tool's values are far shorter.
constexpr size_t MAX_TARGET_LENGTH = 4096;

// The path is compared whole and undecoded with the site's own list; no file is opened for it
// here.
WebResponse page_response(const WebSite& site, const std::string& path) {
  for (const PageFile& page : site.pages) {
    if (path == page.path) {
      WebResponse response;
      response.headers.emplace_back("Content-Type", page.media_type);
      response.body = std::string(page.body);
      return response;
    }
  }
  return error_response(404, "no such path");
}

WebResponse routed(const WebSite& site, const WebRequest& request) {
  if (request.method != "GET" && request.method != "HEAD") {
    WebResponse response =
        error_response(405, "only GET and HEAD are answered here");
    response.headers.emplace_back("Allow", "GET, HEAD");
    return response;
  }
  size_t hosts = 0;
  // request_header returns the first Host alone, so a second one, in whatever letter case, shows
  // only in this count.
  for (const auto& header : request.headers) {
    if (strcasecmp(header.first.c_str(), "Host") == 0) ++hosts;
  }
  const std::string* host = request_header(request, "Host");
  if (hosts > 1) return error_response(400, "more than one Host header");
  if (host == nullptr || !host_allowed(site.own, *host)) {
    return error_response(
        403, "this server answers only requests for " +
                 host_text(site.own.listen, site.own.port) +
                 (site.own.listen == "127.0.0.1" ? " or localhost" : ""));
  }
  if (request.target.size() > MAX_TARGET_LENGTH) {
    return error_response(414, "the request's address is too long");
  }
  // Refuses "*" and targets that start with a scheme.
  if (request.target.empty() || request.target[0] != '/') {
    return error_response(400, "the request's target is not a path");
  }
  std::string path, query;
  split_target(request.target, &path, &query);
  // A page's query is not parsed: "/?near=BATH&radius=10" gives the page "/", and even a malformed
  // query would not stop it.
  if (!is_api_path(path)) return page_response(site, path);
  QueryParams params;
  std::string error;
  if (!parse_query_string(query, &params, &error)) {
    return error_response(400, error);
  }
  return api_answer(site, path, params);
}

}  // namespace

WebResponse handle_request(const WebSite& site, const WebRequest& request) {
  WebResponse response;
  try {
    response = routed(site, request);
  } catch (const std::exception& e) {
    response = error_response(500, std::string("internal error: ") + e.what());
  } catch (...) {
    response = error_response(500, "internal error");
  }
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  response.headers.emplace_back("Content-Security-Policy",
                                CONTENT_SECURITY_POLICY);
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
  // Every answer is read from the gazetteer as it is now.
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}
