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
  // False when a coordinate field of the record held no digits: the
  // parish's grid position is then unknown and grid_x/grid_y mean nothing.
  // (It sits beside the texts, in the byte they leave before grid_x, so
  // that a parish takes 80 bytes, not 88: long lists hold a million.)
  bool grid_known;
  int32_t grid_x;  // kilometres
  int32_t grid_y;  // kilometres
  // Its record's number in the file (1 for the first), set by the reads of
  // a gazetteer; 0 for a parish that was not read from one.
  long record;
};
static_assert(sizeof(Parish) <= 80, "a parish packs into 80 bytes");
