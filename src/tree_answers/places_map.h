// The map of a tree's places: every parish found, each dot as large as the
// events it stands for, drawn by the svg writer with the land, the counties
// and the labels of every map.
#pragma once

#include <string>

#include "tree_answers/places_answer.h"

// The map as an answer of its own: a row for each parish found, its dot's
// events counted, titled as places_title says unless the answer's map
// sources give a title of their own.
Answer places_map(const PlacesAnswer& answer);
