// Finding the parishes of many names in one pass over the gazetteer, for a
// list of names: every substring at once through one automaton, every
// Soundex code through one sorted table of the names' codes, so that a
// list costs little more than one scan of the file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/parish.h"
#include "search/search_kind.h"

// Gets the index of a query in the list and a parish that it matches.
using ListMatchSink = std::function<void(uint32_t query, const Parish&)>;

// The matches of every query of `queries` (each upper-cased) by the search
// of `type`, one of the scanned kinds, in one pass over the file: a record
// goes to `sink` once for each query that it matches, the records in file
// order, one record's queries in the order of the list. A record matches a
// query here exactly when scan_for_matches hands it on for that query. A
// read that fails ends the scan; what was handed on before it stands.
// `check`, when given, sees every record that a matcher is given.
[[nodiscard]] ReadResult scan_for_names(GazetteerReader* reader,
                                        SearchType type,
                                        const std::vector<std::string>& queries,
                                        const ListMatchSink& sink,
                                        const RecordCheck& check = {});
