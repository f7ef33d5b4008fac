// The parish record: one parish in memory, exactly as decoded from a
// gazetteer record. Every list of parishes is a std::vector of these.
#pragma once

#include <cstdint>

constexpr int NAME_WIDTH = 45;
constexpr int COUNTY_WIDTH = 3;
constexpr int MAP_REF_WIDTH = 6;

struct Parish {
  char name[NAME_WIDTH + 1];  // space-padded as stored, then NUL
  char county[COUNTY_WIDTH + 1];
  char county2[COUNTY_WIDTH + 1];
  char map_ref[MAP_REF_WIDTH + 1];
  int32_t grid_x;  // kilometres
  int32_t grid_y;  // kilometres
  // False when a coordinate field of the record held no digits: the
  // parish's grid position is then unknown and grid_x/grid_y mean nothing.
  bool grid_known;
  // Its record's number in the file (1 for the first), set by the reads of
  // a gazetteer; 0 for a parish that was not read from one.
  long record;
};
