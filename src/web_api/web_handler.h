// The request handler of the local web server: a request's method, target
// and headers in, the whole response out. It answers only requests whose
// Host names the server, serves only the built-in page and the API, and
// gives every response the headers that keep a browser from reading it as
// anything else or running anything but the page's own script and style.
#pragma once

#include "web_api/web_request.h"

// 200 with the page or an API answer; 400 for a malformed request or a
// wrong parameter; 403 for a Host that does not name the server, for a
// preflight and for a tree that another site's page could have sent; 404
// for any other path; 405 for a method other than GET and HEAD (POST for a
// tree); 413 and 415 for a tree too large or not sent as bytes; 503 when the
// gazetteer cannot be read. Never throws.
WebResponse handle_request(const WebSite& site, const WebRequest& request);

// True, with the response set as handle_request would set it, when what
// `request` brings before its body (method, target, headers) is refused
// already; so that a refused upload need not be read. Never throws.
bool refused_before_body(const WebSite& site, const WebRequest& request,
                         WebResponse* response);

// True when `request` brings a body that its answer reads (a tree, at most
// MAX_TREE_BYTES); any other body is no request's.
bool takes_body(const WebRequest& request);

// The Content-Security-Policy of every response.
extern const char* const CONTENT_SECURITY_POLICY;
