// County areas: the union of the cells of each county, for maps that fill a
// county's land with its tint and draw the borders between counties, and a
// point inside each where its code is written.
#pragma once

#include <string>
#include <vector>

#include "cells/parish_cells.h"

// The area of a county: the union of its cells, and a point well
// inside it where its code can be written (the centre of the largest circle
// inside the area).
struct CountyArea {
  std::string county;
  CellShape shape;
  CellPoint label;
};

// The area of every county of `cells` (in_window or not), by county code.
CellsResult county_areas(const ParishCells& cells,
                         std::vector<CountyArea>* areas);
