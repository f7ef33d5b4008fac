// The neighbours of a parish: the parishes whose cells share a border with
// its cell, nearest first, with the length of each border, and the parishes
// of its own kilometre square, which share its cell.
#pragma once

#include <string>

#include "answers/answer_query.h"
#include "cells/parish_cells.h"
#include "gazetteer/gazetteer_reader.h"

// Answers `request` (kind AnswerKind::neighbours: one name, chosen by its
// county and pick as near's is, or none with `at`, whose position picks the
// parish whose cell holds it) from the gazetteer at `path`, with cells cut
// to `options` (the land of the national grid's coast outline; no coast on
// another grid). The answer's rows and shared_cell and border_km are as
// answer.h says. The statuses are answer_query's: nothing_found also where
// no cell holds the position of `at`, file_fault also in a build without
// cells or where the cells cannot be worked out.
AnswerResult neighbour_query(const std::string& path,
                             const AnswerRequest& request,
                             const CellOptions& options);

// The same on a gazetteer already open (read from its start); `path` only
// names it in messages. A null `reader` opens `path`.
AnswerResult neighbour_query_in(GazetteerReader* reader,
                                const std::string& path,
                                const AnswerRequest& request,
                                const CellOptions& options);

// Turns `found`, a neighbours answer of answer_query whose centre (or
// position of `at`) is found, into the neighbours answer from `cells`,
// which hold the centre's cell and its neighbours as the whole file gives
// them (the whole file's own cells, which a server keeps, will do).
void neighbours_from_cells(const ParishCells& cells, AnswerResult* found);
