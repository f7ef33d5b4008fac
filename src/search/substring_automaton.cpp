#include "search/substring_automaton.h"

#include <algorithm>

#include "base/large_pages.h"

SubstringAutomaton::SubstringAutomaton(
    const std::vector<std::string>& patterns) {
  size_t letters = 0;
  for (const std::string& pattern : patterns) {
    letters += pattern.size();
    for (char c : pattern) {
      uint16_t& symbol = symbol_[static_cast<unsigned char>(c)];
      if (symbol == 0) symbol = static_cast<uint16_t>(symbols_++);
    }
  }
  // The trie: state 0 is the root; a missing edge is UNSET for now. There
  // are at most as many states as letters and the root: room for them all
  // is taken at once, so that the table is never copied as it grows.
  reserve_large(&moves_, (letters + 1) * symbols_);
  moves_.assign(symbols_, UNSET);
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
      if (moves_[at] == UNSET) {
        moves_[at] = static_cast<uint32_t>(first_pattern_.size());
        first_pattern_.push_back(NONE);
        moves_.resize(moves_.size() + symbols_, UNSET);
      }
      state = moves_[at];
    }
    pattern_next_[p] = first_pattern_[state];
    first_pattern_[state] = static_cast<int32_t>(p);
  }
  // The failure links, breadth first: a missing edge goes where the
  // failure state's edge goes, and a state's output link is its failure
  // state when a pattern ends there, else that state's own output link.
  const size_t states = first_pattern_.size();
  std::vector<uint32_t> failure(states, 0);
  output_link_.assign(states, NONE);
  std::vector<size_t> queue;
  queue.reserve(states);
  for (size_t s = 0; s < symbols_; ++s) {
    uint32_t& edge = moves_[s];
    if (edge == UNSET) {
      edge = 0;
    } else {
      queue.push_back(edge);
    }
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const size_t state = queue[head];
    const size_t fail = failure[state];
    output_link_[state] = first_pattern_[fail] != NONE
                              ? static_cast<int32_t>(fail)
                              : output_link_[fail];
    for (size_t s = 0; s < symbols_; ++s) {
      uint32_t& edge = moves_[state * symbols_ + s];
      const uint32_t fallback = moves_[fail * symbols_ + s];
      if (edge == UNSET) {
        edge = fallback;
      } else {
        failure[edge] = fallback;
        queue.push_back(edge);
      }
    }
  }
  // Most bytes lead to a state where nothing ends: the move itself says
  // whether the state's patterns are to be looked at.
  for (uint32_t& move : moves_) {
    if (first_pattern_[move] != NONE || output_link_[move] != NONE) {
      move |= REPORTS;
    }
  }
}

void SubstringAutomaton::find_in(const char* text, size_t size,
                                 std::vector<uint32_t>* found) {
  found->clear();
  if (size > 0) found->assign(empty_patterns_.begin(), empty_patterns_.end());
  size_t state = 0;
  for (size_t i = 0; i < size; ++i) {
    const uint32_t move =
        moves_[state * symbols_ + symbol_[static_cast<unsigned char>(text[i])]];
    state = move & ~REPORTS;
    if ((move & REPORTS) == 0) continue;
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
