// A family tree sent to the local web server: POST /api/places with the
// GEDCOM file as its body, answered as the tool's places command answers
// it, in any of its formats, and kept nowhere once answered.
#pragma once

#include <cstddef>
#include <string>

#include "web_api/query_string.h"
#include "web_api/web_request.h"

// The path that takes a tree.
extern const char* const TREE_PATH;

// The largest tree taken, in bytes.
constexpr size_t MAX_TREE_BYTES = size_t{64} * 1024 * 1024;

// True when the headers of `request` to TREE_PATH may bring a tree: the
// header X-Velmoran: 1 and the type application/octet-stream, which no page
// of another site can send without a preflight (refused), no Origin but the
// page's own (`own`), and no length above MAX_TREE_BYTES. Otherwise false
// with the refusal in `refusal`. The body is not looked at, so this can
// answer before it is read.
bool tree_request_allowed(const OwnHost& own, const WebRequest& request,
                          WebResponse* refusal);

// The 413 of a tree above MAX_TREE_BYTES.
WebResponse tree_too_large();

// The answer to a tree `request` whose headers passed: the tree in its
// body, the format and the file's name in `params`. 200 with the answer;
// 400 for a wrong parameter or a file that is not GEDCOM; 413 for a body
// above MAX_TREE_BYTES; 503 when the gazetteer cannot be read.
WebResponse tree_answer(const WebSite& site, const QueryParams& params,
                        const WebRequest& request);
