#include "answers/answer_output.h"

#include <cstdio>

#include "answers/geo_transform.h"
#include "texts/shown_text.h"

bool grid_is_usable(const std::string& grid, std::string* error) {
  if (!lon_lat_available()) {
    *error = "--grid " + shown_text(grid) + ": " + BUILT_WITHOUT_PROJ;
    return false;
  }
  GeoTransform geo;
  std::string reason;
  // Opening the grid is the whole test; the transform is then dropped.
  if (open_geo_transform(grid, &geo, &reason) != GridFault::none) {
    *error = "--grid " + shown_text(grid) + ": " + reason;
    return false;
  }
  return true;
}

bool write_answer(AnswerFormat format, const std::string& grid, Answer* answer,
                  std::string* error) {
  const OutputFormat& shape = output_format(format);
  if (shape.needs_lon_lat && grid.empty() && leave_without_lon_lat(answer)) {
    // Written all the same, with the grid positions: the reader is told.
    answer->warnings.push_back(answer->lon_lat_missing);
  } else if (shape.needs_lon_lat) {
    std::string crs = grid.empty() ? DEFAULT_GRID_CRS : grid;
    GeoTransform geo;
    std::string reason;
    if (open_geo_transform(crs, &geo, &reason) != GridFault::none ||
        !locate_answer(geo, answer, &reason)) {
      *error = "--grid " + shown_text(crs) + ": " + reason;
      return false;
    }
  } else if (!grid.empty() && !grid_is_usable(grid, error)) {
    return false;  // a grid given is checked, whether it is used or not
  }
  // A short write shows in the check of standard output at the end.
  shape.writer(*answer, stdout);
  return true;
}
