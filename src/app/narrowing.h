// Narrowing a long list of candidates: while more than NARROW_LIMIT remain,
// the user types substrings and the candidates without them are dropped.
#pragma once

#include <cstddef>
#include <vector>

#include "gazetteer/parish.h"

constexpr size_t NARROW_LIMIT = 20;

// Asks for substrings until at most NARROW_LIMIT candidates remain, an empty
// line is typed or standard input ends; prints the remaining list after each.
void narrow_candidates(std::vector<Parish>* candidates);

// Drops every candidate whose name does not contain `substring`; the rest
// keep their order.
void drop_non_containing(std::vector<Parish>* candidates,
                         const char* substring);
