// The text form of a tree's places, for reading on a terminal: a row per
// distinct place, then what was not found with what may have been meant,
// and a summary line.
#pragma once

#include <string>

#include "tree_answers/places_answer.h"

// The title line, the table (events, outcome, match, parish, county, map
// reference, the distance from the file's MAP where there is one, the place
// as written), the places without a parish with their candidates or
// suggestions, and the summary line.
std::string places_text(const PlacesAnswer& answer);

// "NAME (CTY, MAPREF)": a parish as the lists of candidates and
// suggestions name it.
std::string parish_mention(const Parish& parish);

// The summary: "46 places in 120 events: 37 found, 2 differs, 3
// ambiguous, 2 not found, 1 no position, 1 outside".
std::string places_summary(const PlacesAnswer& answer);
