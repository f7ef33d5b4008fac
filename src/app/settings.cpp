#include "app/settings.h"

Settings settings;

namespace {

const char* const UNIT_LABELS[] = {"miles", "km"};

}  // namespace

void reset_settings() { settings = Settings{1, 0, UNITS_MILES}; }

const char* unit_label() { return UNIT_LABELS[settings.distance_units - 1]; }

double km_to_units(double km) {
  return settings.distance_units == UNITS_MILES ? km * KM_TO_MILES : km;
}
