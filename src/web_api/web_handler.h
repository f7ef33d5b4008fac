// The request handler of the local web server: a request's method, target
// and headers in, the whole response out. It answers only requests whose
// Host names the server, serves only the built-in page and the API, and
// gives every response the headers that keep a browser from reading it as
// anything else or running anything but the page's own script and style.
#pragma once

#include "web_api/web_request.h"

// 200 with the page or an API answer; 400 for a malformed request or a
// wrong parameter; 403 for a Host that does not name the server; 404 for
// any other path; 405 for a method other than GET and HEAD; 503 when the
// gazetteer cannot be read. Never throws.
WebResponse handle_request(const WebSite& site, const WebRequest& request);

// The Content-Security-Policy of every response.
extern const char* const CONTENT_SECURITY_POLICY;
