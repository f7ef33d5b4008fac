/*
 * Cuts a request's target into path and query, and turns the query into decoded pairs.
 * parse_query_string splits at '&' and at the first '=' before it decodes, so an escaped '&' or
 * '=' stays part of a value. Both halves go through decoded and then is_plain_text, and the first
 * fault ends the parse with a message; pairs read before it stay in `params`.
 */
#include "web_api/query_string.h"

#include "texts/utf8_text.h"

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool decoded(const std::string& text, std::string* out) {
  out->clear();
  out->reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out->push_back(' ');
    } else if (c == '%') {
      int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
      // A digit beyond the end counts as -1, so "%4" at the end is refused without reading past
      // it.
      int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      // "%2B" gives 2 * 16 + 11 = 43, a '+' that is not read again as a space.
      out->push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out->push_back(c);
    }
  }
  return true;
}

}  // namespace

const std::string* QueryParams::find(const std::string& name) const {
  for (const auto& pair : pairs) {
    if (pair.first == name) return &pair.second;
  }
  return nullptr;
}

void split_target(const std::string& target, std::string* path,
                  std::string* query) {
  std::string rest = target.substr(0, target.find('#'));
  size_t mark = rest.find('?');
  *path = rest.substr(0, mark);
  *query = mark == std::string::npos ? "" : rest.substr(mark + 1);
}

bool is_plain_text(const std::string& text) {
  for (char c : text) {
    // Without the cast, a signed char makes bytes from 0x80 up negative, and letters outside ASCII
    // would count as below 0x20.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return utf8_text(text) == text;
}

bool parse_query_string(const std::string& query, QueryParams* params,
                        std::string* error) {
  params->pairs.clear();
  size_t start = 0;
  // After the last piece `start` is size + 1, which ends the loop; an empty query gives one empty
  // piece, which is skipped.
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    std::string piece = query.substr(start, end - start);
    start = end + 1;
    if (piece.empty()) continue;  // "a=1&&b=2", or a trailing "&"
    size_t equals = piece.find('=');
    std::string name, value;
    if (!decoded(piece.substr(0, equals), &name) ||
        (equals != std::string::npos &&
         !decoded(piece.substr(equals + 1), &value))) {
      *error = "the query string holds a malformed %-escape";
      return false;
    }
    if (name.empty()) {
      *error = "the query string holds a value without a name";
      return false;
    }
    // Checked before the messages below quote the name.
    if (!is_plain_text(name)) {
      *error = "a parameter's name is not plain text";
      return false;
    }
    if (params->find(name) != nullptr) {
      *error = "parameter '" + name + "' is given twice";
      return false;
    }
    if (!is_plain_text(value)) {
      *error = "parameter '" + name +
               "': not UTF-8 text, or it holds control characters";
      return false;
    }
    params->pairs.emplace_back(name, value);
  }
  return true;
}
