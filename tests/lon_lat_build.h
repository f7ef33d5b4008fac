// Tests of longitude and latitude in a build without PROJ: those that need
// real positions are skipped, saying why; the rest expect the answers with
// grid positions only.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "answers/geo_transform.h"

// Ends the test as skipped when this build cannot convert grid positions.
#define SKIP_WITHOUT_LON_LAT()                                         \
  do {                                                                 \
    if (!lon_lat_available()) {                                        \
      GTEST_SKIP() << "built without PROJ: no longitude and latitude"; \
    }                                                                  \
  } while (false)

// What the tool writes on standard error for csv, json and geojson: nothing
// in a build with PROJ, else the warning that they carry grid positions
// only.
inline std::string lon_lat_warning() {
  if (lon_lat_available()) return "";
  return std::string("velmoran-gazetteer: warning: ") + LON_LAT_MISSING + "\n";
}
