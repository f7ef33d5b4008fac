// The API of the local web server: /api/find, /api/near, /api/distance,
// /api/neighbours, /api/cell and /api/chapman, each a GET whose parameters
// go through the tool's readers, answered in the tool's JSON or in the
// format= asked for.
#pragma once

#include <functional>
#include <string>

#include "distance/units.h"
#include "web_api/query_string.h"
#include "web_api/web_request.h"

// True when `path` is one of the API's paths.
bool is_api_path(const std::string& path);

// The answer to the API path `path` with `params`: 200 with the answer (an
// empty one, or the candidates of an ambiguous name, included), 400 for a
// wrong parameter, 503 when the gazetteer or the code list cannot be read.
// Sets the Content-Type and Content-Disposition headers.
WebResponse api_answer(const WebSite& site, const std::string& path,
                       const QueryParams& params);

// A JSON body {"error": message} with `status`.
WebResponse error_response(int status, const std::string& message);

// `text` made safe for a file name: only letters, digits, '-', '_' and '.',
// every other byte run written as one '_', and at most 80 characters.
std::string safe_file_name(const std::string& text);

// Runs `answer` on the gazetteer as it is now, a file replaced since the
// last request included, once its version has passed the whole check; a
// damaged file is refused with the check's first problem in `error`, and
// an answer read while the file was replaced is made again. `answer`
// returns true when what it found holds even of a file that cannot be read
// (it says why, or a value was wrong before the file was read).
// The version of the file that the answer was read from goes to `version`
// when it is given.
bool checked_answer(const WebSite& site, const std::function<bool()>& answer,
                    std::string* error, FileVersion* version = nullptr);

// The unit= of a request, miles when not given. False with the message in
// `error` for any other value than miles and km.
bool read_unit(const QueryParams& params, Unit* unit, std::string* error);

// `message` without the server's own folders, which the request did not
// name: the gazetteer by its file name, the files beside it too, and the
// installed data folder by that name.
std::string without_server_paths(const WebSite& site, std::string message);
