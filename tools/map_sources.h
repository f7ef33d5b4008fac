// The files that an svg map draws from besides the gazetteer: the land
// outline (coast/gb-land.txt) and the county names (chapman-codes.tsv),
// looked for beside the gazetteer, then in the installed data folder.
#pragma once

#include <string>
#include <vector>

#include "answer_options.h"
#include "answers/answer.h"

// The title, the grid, and what was found of the outline and the names. A
// file that is missing leaves its part out (a missing outline with a note
// on the map); one that is there but cannot be read or is damaged does the
// same, with the reason added to `warnings` for standard error.
MapSources find_map_sources(const AnswerOptions& options,
                            std::vector<std::string>* warnings);
