// Many substrings looked for at once: an Aho-Corasick automaton over a set
// of patterns, so that a text is read once, byte by byte, whatever the
// number of patterns, and every pattern that occurs in it is found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class SubstringAutomaton {
 public:
  // The automaton of `patterns`; pattern i is told by its index. Equal
  // patterns are both found. An empty pattern occurs in every text that is
  // not empty.
  explicit SubstringAutomaton(const std::vector<std::string>& patterns);

  // Adds to `found` the index of every pattern that occurs wholly within
  // the `size` bytes of `text`, each once, in ascending order; `found` is
  // cleared first.
  void find_in(const char* text, size_t size, std::vector<uint32_t>* found);

 private:
  static constexpr int32_t NONE = -1;
  static constexpr uint32_t UNSET = UINT32_MAX;  // while it is made
  static constexpr uint32_t REPORTS = 1u << 31;

  // Bytes that no pattern holds share the symbol 0: the table has a column
  // for each byte the patterns use, not 256.
  uint16_t symbol_[256] = {};
  size_t symbols_ = 1;
  // moves_[state * symbols_ + symbol]: the state after that symbol, with
  // the failure links already followed, so that each byte is one look-up,
  // and REPORTS set when some pattern ends there.
  std::vector<uint32_t> moves_;
  // The first of the patterns that end at a state, chained through
  // pattern_next_; and the nearest state down its failure links at which
  // some pattern ends.
  std::vector<int32_t> first_pattern_;
  std::vector<int32_t> pattern_next_;
  std::vector<int32_t> output_link_;
  std::vector<uint32_t> empty_patterns_;
  std::vector<uint8_t> seen_;  // by pattern: found in the text at hand
};
