// The view that a reader asks of a map it moves and zooms (the web page):
// the part of the grid shown and the size of the map's frame on the screen,
// read from text as a web request gives them.
#pragma once

#include <string>

// Each part unset, the map chooses its own. The frame keeps the size's
// shape: the extent is widened or heightened about its middle to fit it.
struct MapView {
  bool has_extent = false;
  double west = 0, south = 0, east = 0, north = 0;  // grid km
  bool has_size = false;
  int width_px = 0, height_px = 0;
};

constexpr double MIN_EXTENT_KM = 1;
constexpr double MAX_EXTENT_KM = 20000;
constexpr double MAX_EXTENT_SIDE_KM = 100000;

// The extent "WEST,SOUTH,EAST,NORTH" in grid km: four numbers, each as a
// radius is read (no blanks, the decimal grammar only) and from
// -MAX_EXTENT_SIDE_KM to MAX_EXTENT_SIDE_KM, west below east and south
// below north, from MIN_EXTENT_KM to MAX_EXTENT_KM across each way. False
// with the message in `error` otherwise, `view` then unchanged.
bool map_extent(const std::string& text, MapView* view, std::string* error);

constexpr int MIN_MAP_PX = 100;
constexpr int MAX_MAP_PX = 4000;

// The frame's size "WIDTHxHEIGHT" in screen pixels, each a whole number
// from MIN_MAP_PX to MAX_MAP_PX. False with the message in `error`
// otherwise, `view` then unchanged.
bool map_size(const std::string& text, MapView* view, std::string* error);
