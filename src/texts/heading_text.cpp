/*
 * Builds the lines that surround a parish list or a distance. Distances come in as km, are
 * converted by km_to_units and go on to with_distance together with the same unit, so that number
 * and label agree. The centre's name passes through shown_text before it joins its line.
 */
#include "texts/heading_text.h"

#include <cstdio>

#include "texts/shown_text.h"

namespace {

const char* const DISTANCE_LEAD = "Distance between two locations: ";

// `format` with one distance and one unit label; a distance may have
// hundreds of digits.
std::string with_distance(const char* format, double distance, Unit unit) {
  // This call only measures: snprintf returns the length without the NUL. The string gets one byte
  // more so that the second call can end its output, and pop_back drops that NUL again.
  int size = std::snprintf(nullptr, 0, format, distance, unit_label(unit));
  std::string text(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, distance, unit_label(unit));
  text.pop_back();
  return text;
}

}  // namespace

const char* unit_label(Unit unit) {
  return unit == Unit::miles ? "miles" : "km";
}

std::string centre_line(const Parish& centre) {
  return "Parish of " + shown_text(centre.name) + "\n";
}

std::string screen_radius_heading(double radius_km, Unit unit) {
  return with_distance("Parishes within %6.2f %s are :\n\n",
                       km_to_units(radius_km, unit), unit);
}

std::string report_radius_heading(double radius_km, Unit unit) {
  return with_distance("Parishes within %6.1f %s are :\n\n",
                       km_to_units(radius_km, unit), unit);
}

std::string distance_line(double distance_km, Unit unit) {
  return DISTANCE_LEAD +
         with_distance("%6.2f %s.\n", km_to_units(distance_km, unit), unit);
}

std::string unknown_distance_line() {
  return std::string(DISTANCE_LEAD) + "unknown (no grid position).\n";
}
