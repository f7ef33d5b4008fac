// The SVG form of an answer: a map that any browser shows, drawn straight
// from the grid coordinates (the grid is already a flat map, in km): the
// listed parishes as dots, the centre and the circle of the radius, labels
// where they fit, grid lines with their km values, a scale bar and a title.
#pragma once

#include <string>

#include "answers/answer.h"

// The map's user units are grid kilometres, with north up: a parish at
// grid (x, y) is drawn at (x, -y), and the radius circle's r is the radius
// in km. Every listed parish with a grid position is a circle of class
// "parish"; the centre is marked by one element of class "centre" and the
// radius (near only) is the circle of class "radius". Labels are placed
// nearest first (for find, in list order) wherever they do not overlap.
std::string answer_svg(const Answer& answer);

// `text` as XML character data: what xml_text() replaces as U+FFFD, and &,
// <, >, " and ' written as XML entities.
std::string xml_escaped(const std::string& text);
