// The land outline that a map fills under its dots: rings of grid points in
// metres, read from a text file at run time (one ring per line, "L" for the
// outer ring of a land area, "H" for a hole in it; "#" lines are comments).
#pragma once

#include <string>
#include <vector>

struct CoastPoint {
  long x;  // metres east
  long y;  // metres north
};

struct CoastRing {
  bool hole = false;  // a lake in the land area of the ring before it
  double left = 0, bottom = 0, right = 0, top = 0;  // its box, metres
  std::vector<CoastPoint> points;                   // closed: last == first
};

struct CoastOutline {
  std::vector<CoastRing> rings;
};

// The credit line that a map drawn with the outline shows.
extern const char* const COAST_ATTRIBUTION;

// Reads the outline from `text`. On a line that is not a ring returns false
// with "line N: what is wrong" in `error`; an outline without rings is wrong.
bool parse_coast_outline(const std::string& text, CoastOutline* outline,
                         std::string* error);

// True when the grid point (`x`, `y`), in metres, lies on land: inside an
// odd number of the rings (an island in a lake is land again).
bool on_land(const CoastOutline& outline, double x, double y);

struct CoastProbe {
  double x = 0, y = 0;  // metres
};

// on_land for each of `probes`, in their order (1 on land, 0 not), with one
// pass over the rings: each edge is tested against the probes level with
// it alone, found by their height, not against every probe.
std::vector<char> on_land(const CoastOutline& outline,
                          const std::vector<CoastProbe>& probes);
