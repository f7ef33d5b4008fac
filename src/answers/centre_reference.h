// The position that `near --at REF` measures from, in place of a parish: a
// map reference of the national grid (the centre of the square it names)
// or a latitude and longitude from a document, placed on the grid.
#pragma once

#include <string>

#include "gazetteer/grid_distance.h"

struct CentreReference {
  std::string given;  // as typed: "ST 75 64", "51.38,-2.36"
  GridPoint point;    // on the grid, in kilometres
  bool from_map_reference = false;
  int figures = 0;          // of a map reference: 4, 6, 8 or 10
  double lat = 0, lon = 0;  // of a latitude,longitude
};

// Reads `text` as a map reference of 4, 6, 8 or 10 figures, with or without
// spaces (ST7564, ST 75 64, ST 7500 6400), or as latitude,longitude in
// degrees, each with a decimal point (51.38,-2.36), placed on `grid`
// (EPSG:NNNN; the default grid when empty) through PROJ. A map reference
// belongs to the default grid only. False with the message in `error`,
// which names the reference.
bool read_centre_reference(const std::string& text, const std::string& grid,
                           CentreReference* reference, std::string* error);

// The reference as given and its grid position, for headings and titles:
// "ST 75 64 (grid 375.50,164.50)".
std::string reference_with_position(const CentreReference& reference);
