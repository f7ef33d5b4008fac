// Answers for the tests of the output formats: parishes padded as the
// gazetteer stores them, names with the characters that each format must
// quote or escape, and a parish without a grid position.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "answers/answer.h"

inline Parish fixture_parish(const char* name, const char* county,
                             const char* map_ref, int x, int y,
                             bool known = true) {
  Parish p{};
  std::snprintf(p.name, sizeof p.name, "%-45s", name);
  std::snprintf(p.county, sizeof p.county, "%s", county);
  std::snprintf(p.county2, sizeof p.county2, "%s", "ENG");
  std::snprintf(p.map_ref, sizeof p.map_ref, "%-6s", map_ref);
  p.grid_known = known;
  p.grid_x = known ? x : 0;
  p.grid_y = known ? y : 0;
  return p;
}

inline AnswerRow fixture_row(const Parish& p, const Parish* centre) {
  AnswerRow row{.parish = p, .has_distance = centre != nullptr};
  if (centre != nullptr) {
    row.distance_km =
        std::hypot(p.grid_x - centre->grid_x, p.grid_y - centre->grid_y);
  }
  return row;
}

// An answer that carries no longitude and latitude, for the reason `why`.
inline Answer without_lon_lat(Answer answer, const char* why) {
  answer.lon_lat_missing = why;
  return answer;
}

// Bath and the parishes within 10 miles of it, in file order.
inline Answer near_bath_answer(Unit unit = Unit::miles) {
  Answer a;
  a.kind = AnswerKind::near;
  a.query = "BATH";
  a.has_centre = true;
  a.centre = fixture_parish("BATH", "SOM", "ST7464", 374, 164);
  a.unit = unit;
  // 10 miles, and in km as a user would give it.
  a.radius = unit == Unit::miles ? 10 : 16.09;
  a.radius_km = units_to_km(a.radius, unit);
  for (const Parish& p : {
           fixture_parish("BATH", "SOM", "ST7464", 374, 164),
           fixture_parish("BATHFORD", "SOM", "ST7966", 379, 166),
           fixture_parish("CHURCH END, \"OLD\" SIDE", "SOM", "ST7060", 370,
                          160),
           fixture_parish("ST MARY'S & <ST JOHN'S>", "WIL", "", 383, 170),
       }) {
    a.rows.push_back(fixture_row(p, &a.centre));
  }
  return a;
}

// The matches of a name search, one of them without a grid position.
inline Answer find_answer() {
  Answer a;
  a.kind = AnswerKind::find;
  a.query = "ASH";
  for (const Parish& p : {
           fixture_parish("ASH", "KEN", "TQ6064", 560, 164),
           fixture_parish("ASH", "SRY", "SU8951", 489, 151),
           fixture_parish("ASH", "DOR", "", 0, 0, false),
       }) {
    a.rows.push_back(fixture_row(p, nullptr));
  }
  return a;
}

// The distance between two parishes: the first is the centre.
inline Answer distance_answer() {
  Answer a;
  a.kind = AnswerKind::distance;
  a.query = "BATH";
  a.has_centre = true;
  a.centre = fixture_parish("BATH", "SOM", "ST7464", 374, 164);
  a.rows.push_back(fixture_row(a.centre, &a.centre));
  a.rows.push_back(fixture_row(
      fixture_parish("BATHFORD", "SOM", "ST7966", 379, 166), &a.centre));
  return a;
}

// Bath and three parishes read from a file, with their record numbers: two
// share a kilometre square, and two a name and county.
inline Answer numbered_answer() {
  Answer a = near_bath_answer();
  a.rows.clear();
  a.centre.record = 12;
  a.radius_km = 20;
  struct Numbered {
    Parish parish;
    long record;
  };
  for (const Numbered& n : {
           Numbered{a.centre, 12},
           Numbered{fixture_parish("FRESHFORD", "SOM", "ST7860", 378, 160), 30},
           Numbered{fixture_parish("LIMPLEY STOKE", "WIL", "ST7860", 378, 160),
                    41},
           Numbered{fixture_parish("FRESHFORD", "SOM", "ST7060", 370, 160), 31},
       }) {
    AnswerRow row = fixture_row(n.parish, &a.centre);
    row.parish.record = n.record;
    a.rows.push_back(row);
  }
  return a;
}

// `answer` with the longitude and latitude of its parishes on the British
// National Grid; in a build without PROJ, as that build writes it: with
// grid positions only, and why.
inline Answer located(Answer answer) {
  if (leave_without_lon_lat(&answer)) return answer;
  GeoTransform geo;
  std::string error;
  EXPECT_EQ(open_geo_transform(DEFAULT_GRID_CRS, &geo, &error), GridFault::none)
      << error;
  EXPECT_TRUE(locate_answer(geo, &answer, &error)) << error;
  return answer;
}
