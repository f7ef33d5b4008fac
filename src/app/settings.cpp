/*
 * Defines the process-wide settings, which are zero-initialized until reset_settings assigns the
 * start values.
 */
#include "app/settings.h"

Settings settings;

void reset_settings() { settings = Settings{true, false, Unit::miles}; }
