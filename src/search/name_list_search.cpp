#include "search/name_list_search.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "search/soundex.h"
#include "search/substring_automaton.h"

namespace {

// The most blanks that any query ends with.
size_t trailing_blanks(const std::vector<std::string>& queries) {
  size_t most = 0;
  for (const std::string& query : queries) {
    size_t last = query.find_last_not_of(' ');
    most = std::max(most, last == std::string::npos ? query.size()
                                                    : query.size() - last - 1);
  }
  return most;
}

// The bytes of the name field that a query can lie in: up to its first NUL,
// as the decoded record holds it, and of the padding after the name only as
// many blanks as a query ends with, since a query that reaches into the
// padding matches only blanks there.
size_t searched_length(const char* record, size_t blanks) {
  const void* nul = std::memchr(record, '\0', NAME_WIDTH);
  const size_t length =
      nul == nullptr
          ? static_cast<size_t>(NAME_WIDTH)
          : static_cast<size_t>(static_cast<const char*>(nul) - record);
  size_t name = length;
  while (name > 0 && record[name - 1] == ' ') --name;
  return std::min(length, name + blanks);
}

// The automaton finds where a query lies wholly in the name; the matcher
// of the decoded record then decides, as in the search of one name.
ReadResult scan_for_substrings(GazetteerReader* reader,
                               const std::vector<std::string>& queries,
                               const ListMatchSink& sink,
                               const RecordCheck& check) {
  SubstringAutomaton automaton(queries);
  const size_t blanks = trailing_blanks(queries);
  std::vector<uint32_t> found;
  Parish working;
  return scan_batches(reader, [&](const char* bytes, long length) {
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      const char* record = bytes + offset;
      automaton.find_in(record, searched_length(record, blanks), &found);
      if (found.empty()) continue;
      long number = record_number(*reader, offset);
      if (check && !check(record, number - 1)) return false;
      decode_record(record, &working);
      working.record = number;
      for (uint32_t q : found) {
        if (match_substring(working.name, queries[q].c_str()) == 0) {
          sink(q, working);
        }
      }
    }
    return true;
  });
}

// A Soundex code as one number: its four characters' bytes (0 for the
// empty code of a text without letters).
uint32_t packed(const SoundexCode& code) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    value = value << 8 | static_cast<unsigned char>(code.text[i]);
    if (code.text[i] == '\0') break;
  }
  return value;
}

// Each name's code is worked out once; each record's code is looked up
// among them.
ReadResult scan_for_sounds(GazetteerReader* reader,
                           const std::vector<std::string>& queries,
                           const ListMatchSink& sink,
                           const RecordCheck& check) {
  std::vector<std::pair<uint32_t, uint32_t>> codes;  // (code, query), sorted
  for (size_t q = 0; q < queries.size(); ++q) {
    codes.emplace_back(packed(soundex_code(queries[q].c_str())),
                       static_cast<uint32_t>(q));
  }
  std::sort(codes.begin(), codes.end());
  Parish working;
  return scan_batches(reader, [&](const char* bytes, long length) {
    char name[NAME_WIDTH + 1] = {};
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      std::memcpy(name, bytes + offset, NAME_WIDTH);
      const uint32_t code = packed(soundex_code(name));
      auto same = std::equal_range(codes.begin(), codes.end(),
                                   std::make_pair(code, uint32_t{0}),
                                   [](const std::pair<uint32_t, uint32_t>& a,
                                      const std::pair<uint32_t, uint32_t>& b) {
                                     return a.first < b.first;
                                   });
      if (same.first == same.second) continue;
      long number = record_number(*reader, offset);
      if (check && !check(bytes + offset, number - 1)) return false;
      decode_record(bytes + offset, &working);
      working.record = number;
      for (auto it = same.first; it != same.second; ++it) {
        sink(it->second, working);
      }
    }
    return true;
  });
}

}  // namespace

ReadResult scan_for_names(GazetteerReader* reader, SearchType type,
                          const std::vector<std::string>& queries,
                          const ListMatchSink& sink, const RecordCheck& check) {
  if (type == SearchType::soundex) {
    return scan_for_sounds(reader, queries, sink, check);
  }
  return scan_for_substrings(reader, queries, sink, check);
}
