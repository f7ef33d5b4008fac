/*
 * Looks up headers, where the first match wins: a response's by exact spelling, a request's
 * without regard to case. It also gives a response's body as text, whether held or streamed.
 */
#include "web_api/web_request.h"

#include <strings.h>

#include "answers/output_format.h"

std::string WebResponse::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (key == name) return value;
  }
  return "";
}

const std::string* request_header(const WebRequest& request,
                                  const std::string& name) {
  for (const auto& [key, value] : request.headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return &value;
  }
  return nullptr;
}

std::string response_body(const WebResponse& response) {
  return response.stream ? written_text(response.stream) : response.body;
}
