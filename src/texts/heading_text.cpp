#include "texts/heading_text.h"

#include "base/number_format.h"
#include "texts/shown_text.h"

namespace {

const char* const DISTANCE_LEAD = "Distance between two locations: ";

// `distance` as "%6.Nf" writes it with `places`, every digit of it (a
// distance typed at the program's prompt may have hundreds), then a space
// and the unit label.
std::string with_distance(double distance, int places, Unit unit) {
  NumberText number = fixed_number(distance, places);
  std::string text(number.size < 6 ? 6 - number.size : 0, ' ');
  text += number.text();
  text += ' ';
  text += unit_label(unit);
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
  return "Parishes within " +
         with_distance(km_to_units(radius_km, unit), 2, unit) + " are :\n\n";
}

std::string report_radius_heading(double radius_km, Unit unit) {
  return given_radius_heading(km_to_units(radius_km, unit), unit);
}

std::string given_radius_heading(double radius, Unit unit) {
  return "Parishes within " + with_distance(radius, 1, unit) + " are :\n\n";
}

std::string distance_line(double distance_km, Unit unit) {
  return DISTANCE_LEAD +
         with_distance(km_to_units(distance_km, unit), 2, unit) + ".\n";
}

std::string unknown_distance_line() {
  return std::string(DISTANCE_LEAD) + "unknown (no grid position).\n";
}
