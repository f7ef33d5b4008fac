// How wide a grid is: the farthest apart that two positions of its area can
// lie, which bounds the radius that any answer can use.
#pragma once

#include <string>

// The default grid's width, rounded up: the British National Grid's area
// is some 700 by 1,300 km.
constexpr double DEFAULT_GRID_WIDTH_KM = 2000;

// The width of `grid` (EPSG:NNNN; the default grid when empty) in km:
// DEFAULT_GRID_WIDTH_KM for the default grid; for another, the diagonal of
// the box round its area of use as placed on it, rounded up to whole
// hundreds of km, or, where its area of use is not known, the diagonal of
// the coordinates that a record can hold. False with the message in
// `error` when the grid cannot be opened.
bool grid_width_km(const std::string& grid, double* km, std::string* error);
