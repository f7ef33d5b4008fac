// The svg form of a tree's places: the map of every parish found, each
// dot as large as the events it stands for, with the land, the counties and
// the labels of every map.
#pragma once

#include <string>

#include "tree_answers/places_answer.h"

// The map, titled as places_title says unless the answer's map sources
// give a title of their own.
std::string places_svg(const PlacesAnswer& answer);
