// The query string of a request's target: its name=value pairs, decoded
// from percent escapes and plus signs, each name given at most once and
// every value plain UTF-8 text without control characters.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct QueryParams {
  std::vector<std::pair<std::string, std::string>> pairs;  // in order given

  // The value of `name`, or null when it was not given.
  const std::string* find(const std::string& name) const;
};

// Splits `target` (as sent: "/path?query") into its path and query string;
// a fragment, which clients do not send, is cut off all the same.
void split_target(const std::string& target, std::string* path,
                  std::string* query);

// Decodes `query`. False with the message in `error` for a malformed escape,
// a name given twice, an empty name, or a value that is not UTF-8 text or
// holds control characters.
bool parse_query_string(const std::string& query, QueryParams* params,
                        std::string* error);

// True when `text` is UTF-8 without control characters (below 0x20, 0x7F).
bool is_plain_text(const std::string& text);
