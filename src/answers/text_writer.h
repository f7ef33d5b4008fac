// The text form of an answer: the program's own boxed tables, numbered for
// the matches of a name, with distances for the parishes around a centre,
// and the program's distance line, all without pauses.
#pragma once

#include <cstdio>
#include <string>

#include "answers/answer.h"

// find: a numbered table of the rows. near: "Parish of" the centre, the
// radius line and a distance table of the rows. distance: the distance line
// of the last row.
void write_answer_text(const Answer& answer, std::FILE* out);

// The same as one text.
std::string answer_text(const Answer& answer);
