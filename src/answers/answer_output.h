// Writing an answer to standard output in the format asked for, with the
// longitude and latitude of its parishes where the format carries them.
#pragma once

#include <string>

#include "answers/answer.h"
#include "answers/output_format.h"

// True when `grid` (as --grid gives it) can be used; else false with the
// message, which names it.
bool grid_is_usable(const std::string& grid, std::string* error);

// Writes `answer` in `format`; for csv, json and geojson it first places
// every parish through the grid `grid` (the default grid when empty), or,
// in a build without PROJ, writes the grid positions only and adds why to
// the answer's warnings. On failure returns false with the message in
// `error` (naming --grid, which is at fault) and writes nothing.
bool write_answer(AnswerFormat format, const std::string& grid, Answer* answer,
                  std::string* error);
