#include "answers/answer_output.h"

#include <cstdio>

#include "answers/geo_transform.h"

bool write_answer(AnswerFormat format, const std::string& grid, Answer* answer,
                  std::string* error) {
  const OutputFormat& shape = output_format(format);
  if (shape.writer == nullptr ||
      (shape.needs_lon_lat && !lon_lat_available())) {
    *error = std::string("--format ") + shape.name +
             ": this velmoran-gazetteer was built without " +
             (shape.writer == nullptr ? "nlohmann-json" : "PROJ");
    return false;
  }
  if (shape.needs_lon_lat) {
    std::string crs = grid.empty() ? DEFAULT_GRID_CRS : grid;
    GeoTransform geo;
    std::string reason;
    if (!open_geo_transform(crs, &geo, &reason) ||
        !locate_answer(geo, answer, &reason)) {
      *error = "--grid " + crs + ": " + reason;
      return false;
    }
  }
  std::string text = shape.writer(*answer);
  // A short write shows in the check of standard output at the end.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return true;
}
