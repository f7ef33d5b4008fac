// Map references of the British National Grid: two letters naming a 100-km
// square and an even number of figures, half eastings and half northings,
// naming a smaller square inside it (ST7464 is the 1-km square at 374 km
// east, 164 km north).
#pragma once

#include <cstdint>
#include <string>

// The square that a map reference names, in metres from the grid's origin.
struct GridSquare {
  int64_t east_m = 0;  // its south-west corner
  int64_t north_m = 0;
  int64_t size_m = 0;  // 100,000 for the letters alone, 1 for 10 figures
  int figures = 0;     // 0, 2, 4, 6, 8 or 10
};

// Reads `text` as a map reference: two letters (either case) and 0 to 10
// figures, with spaces allowed after the letters and between the eastings
// and the northings when they are written as two groups of equal length
// (ST7464, st 74 64, ST 7400 6400). False when it is not one.
bool read_map_reference(const std::string& text, GridSquare* square);

// True when the kilometre square at (`grid_x`, `grid_y`) lies inside
// `square`, or holds it when `square` is smaller than a kilometre.
bool square_holds_km(const GridSquare& square, int32_t grid_x, int32_t grid_y);

// The two letters of the 100-km square that holds the point `east_km`,
// `north_km` (kilometres from the grid's origin), as map references begin
// ("ST" for 300 to 400 km east and 100 to 200 km north), or "" outside the
// grid's 700 by 1,300 km.
std::string square_letters(double east_km, double north_km);
