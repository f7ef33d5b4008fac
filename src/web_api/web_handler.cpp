/*
 * Turns one parsed request into one complete response. handle_request passes it to routed, which
 * first asks refused about method, Host and target, then splits the target and hands it to the
 * built-in pages, the tree answer or the API. refused_before_body asks the same refused, so a
 * caller that has read only the headers gets the refusal handle_request would give. Both entry
 * points turn an exception into a 500 and add the safety headers last, so that refusals and
 * failures carry them as well.
 */
#include "web_api/web_handler.h"

#include <strings.h>

#include <exception>

#include "web_api/api_answers.h"
#include "web_api/query_string.h"
#include "web_api/tree_upload.h"

const char* const CONTENT_SECURITY_POLICY =
    "default-src 'none'; script-src 'self'; style-src 'self'; "
    "img-src 'self'; connect-src 'self'; base-uri 'none'; "
    "form-action 'self'; frame-ancestors 'none'";

namespace {

// The longest target taken; the tool's values are far shorter.
constexpr size_t MAX_TARGET_LENGTH = 4096;

// Compares the whole path with the fixed list of pages and reads no folder, so a path that is not
// listed exactly, such as "/page.js/", ends in the 404.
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

// The refusal that the method, Host, target and headers of `request`
// decide, before any body is read; false when there is none.
bool refused(const WebSite& site, const WebRequest& request,
             WebResponse* response) {
  std::string path, query;
  split_target(request.target, &path, &query);
  bool tree = path == TREE_PATH;
  if (request.method == "OPTIONS") {
    // A preflight: what a page of another site asks before it may send
    // what only this server's page sends. Its refusal carries no
    // Access-Control header, so the browser sends nothing.
    *response = error_response(
        403, "requests from pages of other sites are refused here");
    return true;
  }
  if (tree && request.method != "POST") {
    *response = error_response(405, "a tree is sent here with POST");
    response->headers.emplace_back("Allow", "POST");
    return true;
  }
  if (!tree && request.method != "GET" && request.method != "HEAD") {
    *response = error_response(405, "only GET and HEAD are answered here");
    response->headers.emplace_back("Allow", "GET, HEAD");
    return true;
  }
  // Header names have no case, so "Host" and "host" count as two. request_header gives back a
  // single value, so without this count a second Host would go unnoticed.
  size_t hosts = 0;
  for (const auto& header : request.headers) {
    if (strcasecmp(header.first.c_str(), "Host") == 0) ++hosts;
  }
  const std::string* host = request_header(request, "Host");
  if (hosts > 1) {
    *response = error_response(400, "more than one Host header");
    return true;
  }
  if (host == nullptr || !host_allowed(site.own, *host)) {
    *response = error_response(
        403, "this server answers only requests for " +
                 host_text(site.own.listen, site.own.port) +
                 (site.own.listen == "127.0.0.1" ? " or localhost" : ""));
    return true;
  }
  // A target of exactly 4096 bytes passes; one of 4097 gets the 414.
  if (request.target.size() > MAX_TARGET_LENGTH) {
    *response = error_response(414, "the request's address is too long");
    return true;
  }
  if (request.target.empty() || request.target[0] != '/') {
    *response = error_response(400, "the request's target is not a path");
    return true;
  }
  // For a path other than the tree's this is false, meaning no refusal. For a tree,
  // tree_request_allowed decides and is given `response` to fill with its refusal.
  return tree && !tree_request_allowed(site.own, request, response);
}

WebResponse routed(const WebSite& site, const WebRequest& request) {
  WebResponse response;
  if (refused(site, request, &response)) return response;
  std::string path, query;
  split_target(request.target, &path, &query);
  // Tested before the query is parsed, so a page is served whatever follows its '?':
  // "/?near=BATH&radius=10" gives the page of "/".
  if (!is_api_path(path) && path != TREE_PATH) {
    return page_response(site, path);
  }
  QueryParams params;
  std::string error;
  if (!parse_query_string(query, &params, &error)) {
    return error_response(400, error);
  }
  if (path == TREE_PATH) return tree_answer(site, params, request);
  return api_answer(site, path, params);
}

// Every response carries these.
void add_safety_headers(WebResponse* response) {
  response->headers.emplace_back("X-Content-Type-Options", "nosniff");
  response->headers.emplace_back("Content-Security-Policy",
                                 CONTENT_SECURITY_POLICY);
  response->headers.emplace_back("Referrer-Policy", "no-referrer");
  // Every answer is read from the gazetteer as it is now.
  response->headers.emplace_back("Cache-Control", "no-store");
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
  // Comes after the catch blocks, so that a 500 has the headers too; added within routed, they
  // would be lost with the exception.
  add_safety_headers(&response);
  return response;
}

bool refused_before_body(const WebSite& site, const WebRequest& request,
                         WebResponse* response) {
  try {
    if (!refused(site, request, response)) return false;
  } catch (...) {
    *response = error_response(500, "internal error");
  }
  // Reached by a refusal and by an exception alike: a failure while deciding counts as refused,
  // with a 500.
  add_safety_headers(response);
  return true;
}

bool takes_body(const WebRequest& request) {
  std::string path, query;
  split_target(request.target, &path, &query);
  return request.method == "POST" && path == TREE_PATH;
}
