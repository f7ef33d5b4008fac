// Units of distance. Every distance is held in kilometres; these turn it into
// the unit a person asked for, and back, and name that unit.
#pragma once

enum class Unit { miles = 1, km = 2 };

constexpr double KM_TO_MILES = 0.6214;  // miles per kilometre

// "miles" or "km".
const char* unit_label(Unit unit);

double km_to_units(double km, Unit unit);
double units_to_km(double distance, Unit unit);
