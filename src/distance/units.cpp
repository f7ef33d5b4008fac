/*
 * Scales by KM_TO_MILES for miles; any other unit passes through unchanged.
 */
#include "distance/units.h"

double km_to_units(double km, Unit unit) {
  return unit == Unit::miles ? km * KM_TO_MILES : km;
}

double units_to_km(double distance, Unit unit) {
  return unit == Unit::miles ? distance / KM_TO_MILES : distance;
}
