// Longitudes and latitudes already worked out, by kilometre square, for a
// program that answers many questions with one conversion: converting a
// whole country's squares costs more than the rest of its answer, and a
// gazetteer has far fewer squares than answers ask for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "answers/geo_transform.h"

struct PositionMemo {
  struct Degrees {
    double lon = 0;
    double lat = 0;
  };
  std::unordered_map<uint64_t, Degrees> known;
  size_t limit = 1 << 16;  // squares kept at most; later ones are not kept
};

// As grid_to_lon_lat, from `memo` when it holds the square, else converted
// and kept there while it has room.
bool memo_lon_lat(const GeoTransform& geo, PositionMemo* memo, int32_t grid_x,
                  int32_t grid_y, double* lon, double* lat, std::string* error);
