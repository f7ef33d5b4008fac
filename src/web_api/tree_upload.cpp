#include "web_api/tree_upload.h"

#include <strings.h>

#include <cerrno>
#include <cstdlib>

#include "web_api/api_answers.h"

const char* const TREE_PATH = "/api/places";

namespace {

// The media type of a header value, without its parameters and spaces,
// for a comparison without case.
std::string media_type_of(const std::string& value) {
  size_t end = value.find(';');
  std::string type = value.substr(0, end);
  size_t first = type.find_first_not_of(" \t");
  size_t last = type.find_last_not_of(" \t");
  return first == std::string::npos ? "" : type.substr(first, last - first + 1);
}

}  // namespace

WebResponse tree_too_large() {
  return error_response(413, "a tree of more than 64 MB is not taken");
}

bool tree_request_allowed(const WebRequest& request, WebResponse* refusal) {
  // A page of another site can send a POST of a few types without asking
  // first; this header and this type make its browser ask, with a
  // preflight that the server refuses.
  const std::string* marker = request_header(request, "X-Velmoran");
  if (marker == nullptr || *marker != "1") {
    *refusal = error_response(
        403,
        "a tree is taken only from this server's page, with the header "
        "X-Velmoran: 1");
    return false;
  }
  const std::string* type = request_header(request, "Content-Type");
  if (type == nullptr || strcasecmp(media_type_of(*type).c_str(),
                                    "application/octet-stream") != 0) {
    *refusal = error_response(
        415,
        "a tree is sent as application/octet-stream, the file's bytes "
        "as they are");
    return false;
  }
  if (const std::string* length = request_header(request, "Content-Length")) {
    errno = 0;
    char* end = nullptr;
    unsigned long long bytes = std::strtoull(length->c_str(), &end, 10);
    if (errno != 0 || end == length->c_str() || bytes > MAX_TREE_BYTES) {
      *refusal = tree_too_large();
      return false;
    }
  }
  return true;
}

WebResponse tree_answer(const WebSite& /*site*/, const QueryParams& /*params*/,
                        const WebRequest& request) {
  if (request.body.size() > MAX_TREE_BYTES) {
    return tree_too_large();
  }
  return error_response(501, "the places of a tree are not answered yet");
}
