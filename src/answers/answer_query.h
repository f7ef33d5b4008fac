// Answering a find, near or distance question: the values as given (names,
// search kind, county and pick choices, radius, unit, order) in, the Answer
// or what went wrong, with the message that says so, out.
#pragma once

#include <string>
#include <vector>

#include "answers/answer.h"
#include "answers/answer_values.h"
#include "distance/units.h"
#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/parish.h"
#include "search/search_kind.h"

struct AnswerRequest {
  AnswerKind kind = AnswerKind::find;
  // One name for find and near, two for distance, as given (not yet
  // upper-cased or checked).
  std::vector<std::string> names;
  SearchType type = SearchType::exact;
  // The choice for name number i is choices[i]; a single choice serves every
  // name, and none means any parish of the name.
  std::vector<NameChoice> choices;
  std::string radius;  // near only, as given
  // near: a position to measure from in place of the name (a map reference
  // or latitude,longitude, see centre_reference.h), and the grid that a
  // latitude,longitude is placed on (the default grid when empty).
  std::string at;
  std::string grid;
  // find: every name of `names` is looked up (one or more), each row
  // saying which name it matched.
  bool name_list = false;
  Unit unit = Unit::miles;
  bool sorted = false;  // near only: nearest first
  // neighbours: every parish within this distance of the centre (or of
  // `at`) is listed, for the cells to be worked out from (see
  // neighbour_query.h).
  double reach_km = 0;
};

enum class AnswerStatus {
  found,             // the answer holds what was asked for
  nothing_found,     // no parish matches, or a near lists none
  ambiguous,         // a name matches several parishes: see candidates
  bad_pick,          // a pick number beyond the matches
  no_grid_position,  // a named parish has no grid position to measure from
  file_fault,        // the gazetteer cannot be opened or read, or no memory
  wrong_value,       // a name, the radius or a reference is not acceptable
};

struct AnswerResult {
  AnswerStatus status = AnswerStatus::found;
  // True when `answer` is whole and to be shown: always when found, and
  // when a find matches nothing or a near lists nothing (an empty answer).
  bool answered = false;
  Answer answer;
  // Every status but found: the lines that say what happened, without the
  // program's name (a multi-line message ends in a line feed). Empty when
  // a near finds nothing, which needs no word.
  std::string message;
  // ambiguous: every parish that the name matches, in file order.
  std::vector<Parish> candidates;
};

// The choice that goes with name number `index` (from 0).
NameChoice request_choice(const AnswerRequest& request, size_t index);

// Checks the request's values, opens the gazetteer at `path`, looks at its
// size and first and last records (a file that is not a whole number of
// records ending in CR LF is a file fault) and answers. A wrong value is
// found before the file is opened.
AnswerResult answer_query(const std::string& path,
                          const AnswerRequest& request);

// The same on a gazetteer already open (read from its start each time);
// `path` only names it in messages. A null `reader` opens `path`.
AnswerResult answer_query_in(GazetteerReader* reader, const std::string& path,
                             const AnswerRequest& request);
