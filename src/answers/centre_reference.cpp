/*
 * Places the text given to --at on the grid in two attempts: as a map reference, worked out by
 * arithmetic alone, then as latitude,longitude through a transform opened for the chosen grid.
 * Each refusal writes one message that names the option at fault. The reference is filled in along
 * the way, so after a failure it may be partly set and only the return value tells whether to use
 * it.
 */
#include "answers/centre_reference.h"

#include <cstdlib>

#include "answers/answer_values.h"
#include "answers/geo_transform.h"
#include "base/number_format.h"
#include "gazetteer/map_reference.h"
#include "texts/shown_text.h"

namespace {

constexpr const char* WHAT_IT_TAKES =
    ": not a map reference of 4, 6, 8 or 10 figures (ST7564, ST 75 64, "
    "ST 7500 6400) nor a latitude,longitude in degrees with decimal points "
    "(51.38,-2.36)";
// Without PROJ a latitude and longitude cannot be placed on the grid.
constexpr const char* MAP_REFERENCES_ONLY =
    ": this build takes a map reference of 4, 6, 8 or 10 figures only "
    "(ST7564, ST 75 64, ST 7500 6400): a latitude,longitude needs PROJ";

std::string trimmed_blanks(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  // Text of blanks alone gives an empty string; without this, substr would be called with npos and
  // throw.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A number of degrees written with a decimal point: an optional sign,
// digits with one point among them, and at least one digit.
bool read_degrees(const std::string& text, double* degrees) {
  std::string number = trimmed_blanks(text);
  size_t at = number.empty() || (number[0] != '+' && number[0] != '-') ? 0 : 1;
  size_t point = number.find('.', at);
  // After any sign there must be a point and at least one more character, so "5." and ".5" pass
  // while "." and "51" do not. Exponents and a second point are refused, which leaves strtod
  // nothing that it would read only in part.
  if (point == std::string::npos || number.size() - at < 2 ||
      number.find_first_not_of("0123456789.", at) != std::string::npos ||
      number.find('.', point + 1) != std::string::npos) {
    return false;
  }
  *degrees = std::strtod(number.c_str(), nullptr);
  return true;
}

}  // namespace

bool read_centre_reference(const std::string& text, const std::string& grid,
                           CentreReference* reference, std::string* error) {
  reference->given = text;
  const std::string named = "--at " + quoted(text);
  GridSquare square;
  if (read_map_reference(trimmed_blanks(text), &square)) {
    if (square.figures < 4) {
      *error = named + WHAT_IT_TAKES;
      return false;
    }
    // The letters of a map reference name squares of the default grid, so on another grid they
    // would give a wrong place.
    if (!is_default_grid(grid)) {
      *error = named + ": a map reference of the British National Grid (" +
               DEFAULT_GRID_CRS + "), not of --grid " + quoted(grid);
      return false;
    }
    // The centre of the square stands for it, as for a parish.
    reference->from_map_reference = true;
    reference->figures = square.figures;
    // Doubling before the division keeps the half metre of an odd size. For ST 75 64, (375000 * 2
    // + 1000) / 2000 gives 375.5.
    reference->point.x_km =
        static_cast<double>(square.east_m * 2 + square.size_m) / 2000.0;
    reference->point.y_km =
        static_cast<double>(square.north_m * 2 + square.size_m) / 2000.0;
    return true;
  }
  // Splits at the first comma; a second one falls in the longitude part, where read_degrees
  // refuses it.
  size_t comma = text.find(',');
  double lat = 0;
  double lon = 0;
  if (comma == std::string::npos ||
      !read_degrees(text.substr(0, comma), &lat) ||
      !read_degrees(text.substr(comma + 1), &lon)) {
    *error = named + WHAT_IT_TAKES;
    return false;
  }
  if (lat < -90 || lat > 90) {
    *error = named +
             ": the latitude is not between -90 and 90 degrees "
             "(latitude first, then longitude)";
    return false;
  }
  if (lon < -180 || lon > 180) {
    *error = named + ": the longitude is not between -180 and 180 degrees";
    return false;
  }
  // Asked only after the text and its ranges have passed, so a malformed value gets the same
  // message with or without PROJ.
  if (!lon_lat_available()) {
    *error = named + MAP_REFERENCES_ONLY;
    return false;
  }
  std::string crs = grid.empty() ? DEFAULT_GRID_CRS : grid;
  GeoTransform geo;
  std::string reason;
  // Blames --grid and not --at, since nothing about the position has been used yet.
  if (open_geo_transform(crs, &geo, &reason) != GridFault::none) {
    *error = "--grid " + quoted(crs) + ": " + reason;
    return false;
  }
  if (!lon_lat_to_grid(geo, lon, lat, &reference->point.x_km,
                       &reference->point.y_km, &reason)) {
    *error = named + " " + reason;
    return false;
  }
  // For "-2.36,51.38" on the British grid the position as read is outside the area, but read the
  // other way round it is inside, so the message offers 51.38,-2.36. The swap is tried only when
  // the second number could be a latitude.
  if (!in_area(geo.area, lon, lat)) {
    *error = named + ": outside the area of use of " + geo.grid +
             ", where its grid positions mean nothing";
    // GeoJSON and many GIS programs write longitude first.
    if (lon >= -90 && lon <= 90 && in_area(geo.area, lat, lon)) {
      *error += "; latitude comes first: --at " +
                quoted(trimmed_blanks(text.substr(comma + 1)) + "," +
                       trimmed_blanks(text.substr(0, comma)));
    }
    return false;
  }
  reference->lat = lat;
  reference->lon = lon;
  return true;
}

// Two decimals of a kilometre are steps of 10 m, so the centre of an 8 or 10 figure square is
// shown rounded.
std::string reference_with_position(const CentreReference& reference) {
  return shown_text(reference.given) + " (grid " +
         std::string(fixed_number(reference.point.x_km, 2).text()) + "," +
         std::string(fixed_number(reference.point.y_km, 2).text()) + ")";
}
