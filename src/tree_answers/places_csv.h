// The CSV form of a tree's places, for spreadsheets: a record per distinct
// place under a header line, quoted as RFC 4180 describes, CR LF line ends.
#pragma once

#include <string>

#include "tree_answers/places_answer.h"

// The header line, without its line end; lat and lon are left out when the
// answer has no longitude and latitude (PlacesAnswer::lon_lat_missing).
constexpr const char* PLACES_CSV_HEADER =
    "place,events,outcome,match,name,county,county2,map_ref,grid_x,grid_y,"
    "lat,lon,map_lat,map_lon,map_distance,unit,candidates,suggestions";

// The whole table: the parish's fields are empty for a place without one
// parish, map_lat, map_lon, map_distance and unit for a place without a MAP
// in the file; candidates (ambiguous) and suggestions (not found) are each
// one cell of "NAME (CTY, MAPREF)" parts joined by "; ".
std::string places_csv(const PlacesAnswer& answer);
