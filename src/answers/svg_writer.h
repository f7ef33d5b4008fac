// The SVG form of an answer: a map that any browser shows, drawn straight
// from the grid coordinates (the grid is already a flat map, in km): land
// and sea, the listed parishes as dots in their county's colour, the centre
// and the circle of the radius, names where the eye looks first, the grid
// with its 100-km squares, a scale bar, a title and a legend of counties.
#pragma once

#include <cstdio>
#include <string>

#include "answers/answer.h"
#include "answers/map_box.h"

// The map's user units are grid kilometres, with north up: a parish in the
// kilometre square at grid (x, y) is drawn at its centre (x + 0.5,
// -(y + 0.5)), and the radius circle's r is the radius in km. Every listed
// parish with a grid position is a circle of class "parish" with a <title>
// and, when it was read from a file, its record number as data-record (as
// its label has);
// the centre is marked by one element of class "centre" and the radius
// (near only) is the circle of class "radius". Labels are of class "label"
// (the centre's "centre-name"); styles are presentation attributes only.
// Everything on the grid lies in one group of class "view", cut to the
// frame (the rect of class "frame"). The frame holds the dots and the
// circle where it crosses land, unless the answer's map.view asks for an
// extent; with a size asked for, the frame is that many pixels and the
// legend lies below it.
std::string answer_svg(const Answer& answer);

// The most counties that a legend lists: a map with more has its counties'
// codes written in their areas instead.
constexpr size_t LEGEND_MAX_ROWS = 12;

// The part of the grid that the map of `answer` shows, in drawing units (km
// east, km north negated): what the caller needs to find the county areas
// for. It does not depend on the areas.
MapBox svg_map_frame(const Answer& answer);

// Works out the part of the grid that the map of `answer` shows by itself
// and keeps it in answer->map.frame, for svg_map_frame and the drawing.
// Call it again after changing the rows, the centre or the cells outlined.
void keep_map_frame(Answer* answer);

// The box of an area's rings in drawing units.
MapBox map_area_box(const MapArea& area);

// The same map written to `out` as it is drawn, a chunk at a time, so that
// a map of a million dots is never held whole.
void write_svg(const Answer& answer, std::FILE* out);

// `text` as XML character data: what xml_text() replaces as U+FFFD, and &,
// <, >, " and ' written as XML entities.
std::string xml_escaped(const std::string& text);
