// Whether a record's map reference and its grid position name the same
// place: a map reference of the national grid whose square does not hold
// the position means that one of the two was copied wrong.
#pragma once

#include <cstdint>
#include <string>

// "" when they agree, when the position is unknown, or when `map_ref` is
// not a reference of the national grid (another grid's, or free text);
// else what is wrong: "map_ref "SP9832" names the 1-km square at 498,232,
// which does not hold the grid position 398,232".
std::string map_ref_disagreement(const std::string& map_ref,
                                 bool position_known, int32_t grid_x,
                                 int32_t grid_y);
