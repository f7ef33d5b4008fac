// Narrowing a long list of candidates: while more than NARROW_LIMIT remain,
// the user types substrings and the candidates without them are dropped.
#pragma once

#include "search/gazetteer_search.h"

constexpr int NARROW_LIMIT = 20;

// Asks for substrings until at most NARROW_LIMIT candidates remain, an empty
// line is typed or standard input ends; prints the remaining list after each.
void narrow_candidates(Candidates* candidates);

// Unlinks and frees every candidate whose name does not contain `substring`;
// the rest keep their order.
void drop_non_containing(Candidates* candidates, const char* substring);
