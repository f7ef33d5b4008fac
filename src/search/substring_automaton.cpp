#include "search/substring_automaton.h"

#include <algorithm>

SubstringAutomaton::SubstringAutomaton(
    const std::vector<std::string>& patterns) {
  for (const std::string& pattern : patterns) {
    for (char c : pattern) {
      uint16_t& symbol = symbol_[static_cast<unsigned char>(c)];
      if (symbol == 0) symbol = static_cast<uint16_t>(symbols_++);
    }
  }
  // The trie: state 0 is the root; a missing edge is NONE for now.
  next_.assign(symbols_, NONE);
  first_pattern_.assign(1, NONE);
  pattern_next_.assign(patterns.size(), NONE);
  seen_.assign(patterns.size(), 0);
  // From the last pattern down, so that each state's chain runs upwards.
  for (size_t p = patterns.size(); p-- > 0;) {
    if (patterns[p].empty()) {
      empty_patterns_.insert(empty_patterns_.begin(), static_cast<uint32_t>(p));
      continue;
    }
    size_t state = 0;
    for (char c : patterns[p]) {
      const size_t at =
          state * symbols_ + symbol_[static_cast<unsigned char>(c)];
      if (next_[at] == NONE) {
        next_[at] = static_cast<int32_t>(first_pattern_.size());
        first_pattern_.push_back(NONE);
        next_.resize(next_.size() + symbols_, NONE);
      }
      state = static_cast<size_t>(next_[at]);
    }
    pattern_next_[p] = first_pattern_[state];
    first_pattern_[state] = static_cast<int32_t>(p);
  }
  // The failure links, breadth first: a missing edge goes where the
  // failure state's edge goes, and a state's output link is its failure
  // state when a pattern ends there, else that state's own output link.
  const size_t states = first_pattern_.size();
  std::vector<int32_t> failure(states, 0);
  output_link_.assign(states, NONE);
  std::vector<size_t> queue;
  queue.reserve(states);
  for (size_t s = 0; s < symbols_; ++s) {
    int32_t& edge = next_[s];
    if (edge == NONE) {
      edge = 0;
    } else {
      queue.push_back(static_cast<size_t>(edge));
    }
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const size_t state = queue[head];
    const int32_t fail = failure[state];
    output_link_[state] = first_pattern_[static_cast<size_t>(fail)] != NONE
                              ? fail
                              : output_link_[static_cast<size_t>(fail)];
    for (size_t s = 0; s < symbols_; ++s) {
      int32_t& edge = next_[state * symbols_ + s];
      const int32_t fallback = next_[static_cast<size_t>(fail) * symbols_ + s];
      if (edge == NONE) {
        edge = fallback;
      } else {
        failure[static_cast<size_t>(edge)] = fallback;
        queue.push_back(static_cast<size_t>(edge));
      }
    }
  }
}

void SubstringAutomaton::find_in(const char* text, size_t size,
                                 std::vector<uint32_t>* found) {
  found->clear();
  if (size > 0) found->assign(empty_patterns_.begin(), empty_patterns_.end());
  size_t state = 0;
  for (size_t i = 0; i < size; ++i) {
    state = static_cast<size_t>(
        next_[state * symbols_ + symbol_[static_cast<unsigned char>(text[i])]]);
    for (int32_t s = static_cast<int32_t>(state); s > 0;
         s = output_link_[static_cast<size_t>(s)]) {
      for (int32_t p = first_pattern_[static_cast<size_t>(s)]; p != NONE;
           p = pattern_next_[static_cast<size_t>(p)]) {
        if (seen_[static_cast<size_t>(p)] == 0) {
          seen_[static_cast<size_t>(p)] = 1;
          found->push_back(static_cast<uint32_t>(p));
        }
      }
    }
  }
  for (uint32_t p : *found) seen_[p] = 0;
  std::sort(found->begin(), found->end());
}
