// Naming parishes on the command line: the parishes that a name matches,
// by the program's own matchers and searches, limited to a county, and the
// one parish that a name (with a county or a number) stands for.
#pragma once

#include <string>
#include <vector>

#include "answers/answer_values.h"
#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/parish.h"
#include "search/parish_search.h"
#include "search/search_kind.h"

// True when `county` is empty or the parish's county code.
bool of_county(const Parish& parish, const std::string& county);

// The parishes whose name matches `query` (upper-cased) by the search of
// `type`, in file order, only those of county `county` unless it is empty,
// into `matches`.
[[nodiscard]] ReadResult matching_parishes(GazetteerReader* reader,
                                           SearchType type,
                                           const std::string& query,
                                           const std::string& county,
                                           std::vector<Parish>* matches,
                                           const RecordCheck& check = {});

// The same parishes, each handed to `each` as it is found. `check`, when
// given, sees every record that the search reads.
[[nodiscard]] ReadResult matching_parishes(GazetteerReader* reader,
                                           SearchType type,
                                           const std::string& query,
                                           const std::string& county,
                                           const MatchSink& each,
                                           const RecordCheck& check = {});

enum class Naming { one, none, ambiguous, bad_pick };

// "no parish matches 'NAME'", with " in county CODE" when the choice names
// a county; without a line feed.
std::string no_match_message(const std::string& name, const NameChoice& choice);

// How to choose among the candidates of one name.
constexpr const char* CHOOSE_ONE =
    "Choose one with --county CODE or --pick N.\n";

// Narrows the matches of `name` to one parish with `choice`. For none,
// ambiguous and bad_pick, `message` holds the lines that say so (for
// ambiguous: every candidate, numbered, and then `how_to_choose`, which may
// be empty), each ending in a line feed.
Naming name_one_parish(const std::vector<Parish>& matches,
                       const std::string& name, const NameChoice& choice,
                       Parish* chosen, std::string* message,
                       const char* how_to_choose = CHOOSE_ONE);
