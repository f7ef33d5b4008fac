#include "web_api/query_string.h"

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
      int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
      if (high < 0 || low < 0) return false;
      out->push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out->push_back(c);
    }
  }
  return true;
}

// The length of the UTF-8 sequence that starts with `lead`, or 0.
size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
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
  size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x20 || lead == 0x7F) return false;
    size_t length = sequence_length(lead);
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
    }
    if (length == 3) {
      auto second = static_cast<unsigned char>(text[i + 1]);
      // Overlong forms and the surrogates are not UTF-8.
      if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0)) {
        return false;
      }
    }
    if (length == 4) {
      auto second = static_cast<unsigned char>(text[i + 1]);
      if ((lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

bool parse_query_string(const std::string& query, QueryParams* params,
                        std::string* error) {
  params->pairs.clear();
  size_t start = 0;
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
