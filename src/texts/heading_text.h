// The lines around a list of surrounding parishes and a distance, as the
// program's screens, its report file and the tool's text answers write
// them: the centre, the radius heading, the distance line, and unit labels.
#pragma once

#include <string>

#include "distance/units.h"
#include "gazetteer/parish.h"

// "miles" or "km".
const char* unit_label(Unit unit);

// "Parish of NAME\n" for the centre of a list (its name as stored, padded).
std::string centre_line(const Parish& centre);

// "Parishes within R UNIT are :\n\n" for a radius in km shown in `unit`. The
// two differ on purpose: the screen shows the radius with two decimals, a
// report and the tool's text answer with one.
std::string screen_radius_heading(double radius_km, Unit unit);
std::string report_radius_heading(double radius_km, Unit unit);

// The report's heading for a radius as it was given, already in `unit`.
std::string given_radius_heading(double radius, Unit unit);

// "Distance between two locations: D UNIT.\n" for a distance in km shown in
// `unit`, and the line for two parishes of which one has no grid position.
std::string distance_line(double distance_km, Unit unit);
std::string unknown_distance_line();
