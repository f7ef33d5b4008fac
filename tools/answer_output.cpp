/*
 * Writes one answer to standard output. For the formats that carry longitudes and latitudes, the
 * answer is first located through the grid's transform, which fills it in place; then it is
 * rendered to one string and written whole. A grid or a position at fault ends the work before any
 * byte is written.
 */
#include "answer_output.h"

#include <cstdio>

#include "csv_writer.h"
#include "geo_transform.h"
#include "geojson_writer.h"
#include "json_writer.h"
#include "svg_writer.h"
#include "text_writer.h"

namespace {

bool carries_lon_lat(AnswerFormat format) {
  return format == AnswerFormat::csv || format == AnswerFormat::json ||
         format == AnswerFormat::geojson;
}

std::string answer_in(AnswerFormat format, const Answer& answer) {
  switch (format) {
    case AnswerFormat::csv:
      return answer_csv(answer);
    case AnswerFormat::json:
      return answer_json(answer);
    case AnswerFormat::geojson:
      return answer_geojson(answer);
    case AnswerFormat::svg:
      return answer_svg(answer);
    case AnswerFormat::text:
      break;
  }
  return answer_text(answer);
}

}  // namespace

bool write_answer(AnswerFormat format, const std::string& grid, Answer* answer,
                  std::string* error) {
  if (carries_lon_lat(format)) {
    // The default is put in here rather than left to the callee, so that a failure message names
    // the grid really tried even when no --grid was given.
    std::string crs = grid.empty() ? DEFAULT_GRID_CRS : grid;
    GeoTransform geo;
    std::string reason;
    if (!open_geo_transform(crs, &geo, &reason) ||
        !locate_answer(geo, answer, &reason)) {
      *error = "--grid " + crs + ": " + reason;
      return false;
    }
  }
  std::string text = answer_in(format, *answer);
  // A short write shows in the check of standard output at the end.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return true;
}
