// Units of distance. Every distance is held in kilometres; these turn it into
// the unit a person asked for, and back (texts/heading_text.h names them).
#pragma once

enum class Unit { miles = 1, km = 2 };

constexpr double KM_TO_MILES = 0.6214;  // miles per kilometre

double km_to_units(double km, Unit unit);
double units_to_km(double distance, Unit unit);
