// The words on a map: its title, the tooltip of a dot, and lengths with
// their unit ("1 mile", "30 miles", "16.09 km").
#pragma once

#include <cstddef>
#include <string>

#include "answers/answer.h"

// "1 parish", "313 parishes": `count` and the word for it.
std::string plural(size_t count, const char* one, const char* many);

// `value` with at most `decimals` decimals and no trailing zeros, followed
// by the unit, singular for exactly 1.
std::string length_text(double value, Unit unit, int decimals);

// "313 parishes within 30 miles of BATH (SOM, ST7464)", "3 parishes found
// for WICK by exact name", "BATH (SOM, ST7464) to BOX (WIL, ST8268): 5.04
// miles"; the title asked for when there is one.
std::string map_title(const Answer& answer);

// "BATH, SOM, ST7464, 0.00 miles": the tooltip of a parish's dot.
std::string dot_title(const Answer& answer, const AnswerRow& row);

// "BATH (SOM, ST7464)", without what is blank.
std::string parish_with_place(const Parish& parish);
