/*
 * Compares parishes, finds the centre among an answer's rows, and fills in the longitudes and
 * latitudes that the output formats write. Positions are worked out in place, centre first, then
 * the reference point, then the rows, and the first failed conversion stops the work, leaving the
 * later ones untouched. A build that cannot convert is marked with a reason instead.
 */
#include "answers/answer.h"

#include <cstdio>
#include <cstring>

#include "answers/position_memo.h"
#include "texts/message_text.h"

// Text is compared byte for byte, padding included, so "BATH" and "BATH " differ. Two parishes
// without a grid position can be equal whatever their grid_x and grid_y hold.
bool same_parish(const Parish& a, const Parish& b) {
  return std::strcmp(a.name, b.name) == 0 &&
         std::strcmp(a.county, b.county) == 0 &&
         std::strcmp(a.county2, b.county2) == 0 &&
         std::strcmp(a.map_ref, b.map_ref) == 0 &&
         a.grid_known == b.grid_known &&
         (!a.grid_known || (a.grid_x == b.grid_x && a.grid_y == b.grid_y));
}

int centre_row(const Answer& answer) {
  if (!answer.has_centre) return -1;
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    if (same_parish(answer.rows[i].parish, answer.centre)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

namespace {

// A parish without a grid position is no failure: it returns true with known left false. Clearing
// known first also keeps a failed conversion from leaving an old position marked as known.
bool locate(const GeoTransform& geo, PositionMemo* memo, const Parish& parish,
            LonLat* position, std::string* error) {
  position->known = false;
  if (!parish.grid_known) return true;
  bool converted = memo != nullptr
                       ? memo_lon_lat(geo, memo, parish.grid_x, parish.grid_y,
                                      &position->lon, &position->lat, error)
                       : grid_to_lon_lat(geo, parish.grid_x, parish.grid_y,
                                         &position->lon, &position->lat, error);
  if (!converted) return false;
  position->known = true;
  return true;
}

}  // namespace

bool leave_without_lon_lat(Answer* answer) {
  if (lon_lat_available()) return false;
  answer->lon_lat_missing = LON_LAT_MISSING;
  return true;
}

bool locate_answer(const GeoTransform& geo, Answer* answer, std::string* error,
                   PositionMemo* memo) {
  if (answer->has_centre &&
      !locate(geo, memo, answer->centre, &answer->centre_position, error)) {
    return false;
  }
  if (answer->has_reference) {
    LonLat& at = answer->reference_position;
    // Only a map reference needs converting; otherwise the reference already carries its longitude
    // and latitude.
    if (answer->reference.from_map_reference) {
      if (!point_to_lon_lat(geo, answer->reference.point.x_km,
                            answer->reference.point.y_km, &at.lon, &at.lat,
                            error)) {
        return false;
      }
    } else {
      at.lon = answer->reference.lon;
      at.lat = answer->reference.lat;
    }
    at.known = true;
  }
  // A position outside the grid's area of use converts, but to a place
  // that may be far from the truth: said once, with how many.
  long outside = 0;
  // Only rows are counted, so a centre outside the area adds to the warning only if it is also
  // listed.
  for (AnswerRow& row : answer->rows) {
    if (!locate(geo, memo, row.parish, &row.position, error)) return false;
    if (row.position.known &&
        !in_area(geo.area, row.position.lon, row.position.lat)) {
      ++outside;
    }
  }
  if (outside > 0) {
    char bounds[160];
    std::snprintf(bounds, sizeof bounds,
                  "longitude %.2f to %.2f, latitude %.2f to %.2f",
                  geo.area.west, geo.area.east, geo.area.south, geo.area.north);
    // Appended, not replaced: locating the same answer twice would repeat the warning.
    answer->warnings.push_back(
        counted(outside, "position lies", "positions lie") +
        " outside the area of use of " + geo.grid + " (" + bounds +
        "): " + (outside == 1 ? "its" : "their") +
        " longitude and latitude may be far from the truth");
  }
  return true;
}
