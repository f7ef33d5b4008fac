/*
 * Checks the JSON writer mostly by parsing its output back with nlohmann::json and comparing the
 * members with the answer that went in. The layout test instead compares the text byte for byte
 * with the library's own dump. Answers come from shared fixtures, and the tests change their
 * positions, rows or reason for missing longitude and latitude to reach each branch of the writer.
 * Two tests also put the same data through the GeoJSON writer, so that both forms keep the same
 * rules.
 */
#include "answers/json_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "answers/answer_fixtures.h"
#include "answers/geojson_writer.h"
#include "lon_lat_build.h"

namespace {

using nlohmann::json;

// The expected columns cover what differs between the commands; everything else is compared with
// the answer itself, row by row.
TEST(JsonWriter, TheAnswerParsesBackWithItsQuestionAndEveryParish) {
  struct Case {
    const char* what;
    Answer answer;
    const char* command;
    json radius;    // null: no such member
    json unit;      // null: no such member
    json distance;  // of the second row, or null
  };
  // The two near cases are one question in two units: 10 miles is 16.09 km and 3.35 miles is 5.39
  // km. The writer converts distances but not the radius, so the km fixture has to carry 16.09
  // itself.
  const Case cases[] = {
      {"near, miles", near_bath_answer(), "near", 10.0, "miles", 3.35},
      {"near, km", near_bath_answer(Unit::km), "near", 16.09, "km", 5.39},
      {"find", find_answer(), "find", nullptr, nullptr, nullptr},
      {"distance", distance_answer(), "distance", nullptr, "miles", 3.35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer answer = located(c.answer);
    json out = json::parse(answer_json(answer));
    EXPECT_EQ(out["command"], c.command);
    EXPECT_EQ(out["query"], answer.query);
    // value() returns the given default, a JSON null, when the member is absent, which is how a
    // null in the table matches a missing member.
    EXPECT_EQ(out.value("radius", json()), c.radius);
    EXPECT_EQ(out.value("unit", json()), c.unit);
    EXPECT_EQ(out.contains("centre"), answer.has_centre);
    if (answer.has_centre) {
      EXPECT_EQ(out["centre"]["name"], "BATH");
    }
    // The distance at the top level belongs to the distance command alone; a near answer has
    // distances only in its rows.
    EXPECT_EQ(out.value("distance", json()),
              answer.kind == AnswerKind::distance ? json(3.35) : json());
    const json& parishes = out["parishes"];
    // This has to stop the test on a mismatch: the lines below index a const array, where going
    // past the end is undefined.
    ASSERT_EQ(parishes.size(), answer.rows.size());
    EXPECT_EQ(parishes[1].value("distance", json()), c.distance);
    for (size_t i = 0; i < answer.rows.size(); ++i) {
      const Parish& p = answer.rows[i].parish;
      const json& got = parishes[i];
      EXPECT_EQ(got["name"], trimmed(p.name));
      EXPECT_EQ(got["county"], p.county);
      EXPECT_EQ(got["county2"], p.county2);
      EXPECT_EQ(got["map_ref"], trimmed(p.map_ref));
      // lat and lon have three states: absent when the whole answer has none, null when this
      // parish's position is unknown, and otherwise numbers.
      if (!answer.lon_lat_missing.empty()) {
        EXPECT_FALSE(got.contains("lat"));
        EXPECT_FALSE(got.contains("lon"));
      }
      if (p.grid_known) {
        EXPECT_EQ(got["grid_x"], p.grid_x);
        EXPECT_EQ(got["grid_y"], p.grid_y);
        if (answer.lon_lat_missing.empty()) {
          // Degrees are written to six places, so rounding moves them by at most 0.0000005, within
          // the tolerance.
          EXPECT_NEAR(got["lat"].get<double>(), answer.rows[i].position.lat,
                      1e-6);
          EXPECT_NEAR(got["lon"].get<double>(), answer.rows[i].position.lon,
                      1e-6);
        }
      } else if (!answer.lon_lat_missing.empty()) {
        EXPECT_TRUE(got["grid_x"].is_null());
        EXPECT_TRUE(got["grid_y"].is_null());
      } else {
        // contains() comes first because reading a missing key from a const object is undefined;
        // it also tells a null member from an absent one.
        for (const char* key : {"grid_x", "grid_y", "lat", "lon"}) {
          EXPECT_TRUE(got.contains(key) && got[key].is_null()) << key;
        }
      }
      EXPECT_EQ(got.contains("distance"), answer.rows[i].has_distance);
    }
  }
}

// The layout of an indented JSON document, two spaces a level, byte for
// byte: what a JSON library writes for the same document.
TEST(JsonWriter, LaidOutAsAnIndentedDocument) {
  // The changed copies reach layouts the plain fixtures may not: an empty list, which must be
  // written as [] on one line, and a centre whose grid_x and grid_y are null.
  Answer empty = near_bath_answer();
  empty.rows.clear();
  Answer unknown_centre = near_bath_answer();
  unknown_centre.centre.grid_known = false;
  const Answer answers[] = {near_bath_answer(),
                            near_bath_answer(Unit::km),
                            find_answer(),
                            distance_answer(),
                            empty,
                            unknown_centre};
  for (const Answer& a : answers) {
    std::string text = answer_json(located(a));
    // ordered_json keeps the members in the order they were read, where plain json would sort them
    // by key and the texts would differ. Numbers must match too, so one written as 3.350 would
    // fail, since the library writes 3.35. The line end is added because dump() gives none.
    EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(2) + "\n", text);
  }
}

// The centre and the rows are checked apart because the writer adds "record" to each in a separate
// call.
TEST(JsonWriter, EveryParishReadFromAFileCarriesItsRecordNumber) {
  Answer answer = numbered_answer();
  json out = json::parse(answer_json(answer));
  EXPECT_EQ(out["centre"]["record"], 12);
  const json& parishes = out["parishes"];
  ASSERT_EQ(parishes.size(), answer.rows.size());
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    EXPECT_EQ(parishes[i]["record"], answer.rows[i].parish.record) << i;
  }
  // A parish made up, not read from a file, has none.
  json made_up = json::parse(answer_json(near_bath_answer()));
  EXPECT_FALSE(made_up["centre"].contains("record"));
  EXPECT_FALSE(made_up["parishes"][0].contains("record"));
}

TEST(JsonWriter, BathLiesWhereItIsOnTheMap) {
  SKIP_WITHOUT_LON_LAT();
  json out = json::parse(answer_json(located(near_bath_answer())));
  // The tolerance of 0.02 degrees is about 2.2 km north to south and 1.4 km east to west at this
  // latitude: loose enough for a grid reference, tight enough to catch swapped coordinates or a
  // wrong conversion.
  EXPECT_NEAR(out["centre"]["lon"].get<double>(), -2.36, 0.02);
  EXPECT_NEAR(out["centre"]["lat"].get<double>(), 51.38, 0.02);
}

// An answer without longitude and latitude (a build without PROJ) says why
// in a member "note", and no parish has lat or lon, in JSON and GeoJSON
// alike; GeoJSON's geometries are then null and the collection has no box.
TEST(JsonWriter, WithoutLongitudeAndLatitudeANoteSaysWhy) {
  const Answer answers[] = {near_bath_answer(), find_answer(),
                            distance_answer()};
  for (const Answer& plain : answers) {
    SCOPED_TRACE(plain.query);
    Answer answer = without_lon_lat(plain, "the reason");
    // The positions are marked as known on purpose: if lat and lon still stay out, the writer goes
    // by lon_lat_missing and not by the flag of each position.
    answer.centre_position = {true, -2.36, 51.38};  // never written
    for (AnswerRow& row : answer.rows) row.position = {true, -2.36, 51.38};
    json out = json::parse(answer_json(answer));
    EXPECT_EQ(out["note"], "the reason");
    if (answer.has_centre) {
      EXPECT_FALSE(out["centre"].contains("lat"));
      EXPECT_FALSE(out["centre"].contains("lon"));
    }
    ASSERT_EQ(out["parishes"].size(), answer.rows.size());
    for (const json& parish : out["parishes"]) {
      EXPECT_FALSE(parish.contains("lat"));
      EXPECT_FALSE(parish.contains("lon"));
      // The grid position does not depend on longitude and latitude, so its members must stay.
      EXPECT_TRUE(parish.contains("grid_x"));
    }
    // Made afresh from the plain fixture, with another reason, so the note is seen to come from
    // the answer and not from a fixed text.
    json geo = json::parse(answer_geojson(without_lon_lat(plain, "why")));
    EXPECT_EQ(geo["note"], "why");
    EXPECT_FALSE(geo.contains("bbox"));
    for (const json& feature : geo["features"]) {
      EXPECT_TRUE(feature["geometry"].is_null());
      EXPECT_TRUE(feature["properties"].contains("grid_x"));
    }
    // An answer with them has no note.
    EXPECT_FALSE(json::parse(answer_json(plain)).contains("note"));
  }
}

TEST(JsonWriter, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  // Latin-1 from a legacy gazetteer, a stray byte in the query: JSON readers
  // take U+FFFD, never the raw byte, and the writer never fails.
  Answer answer;
  // The literal is split because a hex escape takes every hex digit that follows: in one piece,
  // the B and A of BATH would become part of the escape. The closing \x1b is valid UTF-8 but a
  // control character, which JSON allows in a string only when escaped.
  answer.query =
      "\xff"
      "BATH\x1b";
  // 0xC9 would open a two-byte UTF-8 sequence, but the T after it cannot continue one; 0xC0 is
  // never valid in UTF-8.
  answer.rows.push_back({.parish = fixture_parish("BATH ST\xc9TIENNE", "S\xc0M",
                                                  "ST7464", 374, 164)});
  json out = json::parse(answer_json(answer));
  // EF BF BD is U+FFFD in UTF-8, and the control character comes back unchanged.
  EXPECT_EQ(out["query"],
            "\xef\xbf\xbd"
            "BATH\x1b");
  // Only the bad byte is replaced: the T after it must survive and not be swallowed as the second
  // half of a broken sequence.
  EXPECT_EQ(out["parishes"][0]["name"], "BATH ST\xef\xbf\xbdTIENNE");
  EXPECT_EQ(out["parishes"][0]["county"], "S\xef\xbf\xbdM");
  // The GeoJSON writer has to treat the same bytes the same way, in the query and in the
  // properties of a feature.
  json geo = json::parse(answer_geojson(answer));
  EXPECT_EQ(geo["query"],
            "\xef\xbf\xbd"
            "BATH\x1b");
  EXPECT_EQ(geo["features"][0]["properties"]["name"],
            "BATH ST\xef\xbf\xbdTIENNE");
}

}  // namespace
