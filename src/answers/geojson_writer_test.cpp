#include "answers/geojson_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "answers/answer_fixtures.h"
#include "lon_lat_build.h"

namespace {

using nlohmann::json;

// Bath's row left out: the centre is then a feature of its own.
Answer near_bath_without_its_row() {
  Answer answer = near_bath_answer();
  answer.rows.erase(answer.rows.begin());
  return answer;
}

TEST(GeojsonWriter, OnePointFeaturePerParishAndTheCentreMarked) {
  SKIP_WITHOUT_LON_LAT();
  struct Case {
    const char* what;
    Answer answer;
    size_t features;
    int centre;  // index of the feature marked as centre, or -1
    json radius;
    json unit;
  };
  const Case cases[] = {
      {"near", near_bath_answer(), 4, 0, 10.0, "miles"},
      {"near, km", near_bath_answer(Unit::km), 4, 0, 16.09, "km"},
      {"near, centre not listed", near_bath_without_its_row(), 4, 0, 10.0,
       "miles"},
      {"find", find_answer(), 3, -1, nullptr, nullptr},
      {"distance", distance_answer(), 2, 0, nullptr, "miles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer answer = located(c.answer);
    json out = json::parse(answer_geojson(answer));
    EXPECT_EQ(out["type"], "FeatureCollection");
    EXPECT_EQ(out.value("radius", json()), c.radius);
    EXPECT_EQ(out.value("unit", json()), c.unit);
    const json& features = out["features"];
    ASSERT_EQ(features.size(), c.features);
    int centre = -1;
    for (size_t i = 0; i < features.size(); ++i) {
      const json& f = features[i];
      EXPECT_EQ(f["type"], "Feature");
      ASSERT_TRUE(f.contains("geometry"));
      ASSERT_TRUE(f["properties"].is_object());
      if (f["properties"]["centre"].get<bool>()) {
        EXPECT_EQ(centre, -1) << "a second centre";
        centre = static_cast<int>(i);
      }
      if (f["properties"]["grid_x"].is_null()) {
        EXPECT_TRUE(f["geometry"].is_null());
      } else {
        EXPECT_EQ(f["geometry"]["type"], "Point");
        EXPECT_EQ(f["geometry"]["coordinates"].size(), 2u);
      }
    }
    EXPECT_EQ(centre, c.centre);
    if (centre >= 0) {
      const json& f = features[static_cast<size_t>(centre)];
      EXPECT_EQ(f["properties"]["name"], "BATH");
      // Longitude first.
      EXPECT_NEAR(f["geometry"]["coordinates"][0].get<double>(), -2.36, 0.02);
      EXPECT_NEAR(f["geometry"]["coordinates"][1].get<double>(), 51.38, 0.02);
    }
  }
}

// The collection's members on the first line, then one feature a line, so
// that line tools can take a long answer apart.
TEST(GeojsonWriter, OneFeatureALine) {
  SKIP_WITHOUT_LON_LAT();
  Answer empty = near_bath_answer();
  empty.rows.clear();
  struct Case {
    Answer answer;
    size_t features;
  };
  const Case cases[] = {{near_bath_answer(), 4},
                        {near_bath_without_its_row(), 4},
                        {find_answer(), 3},
                        {empty, 1}};
  for (const Case& c : cases) {
    std::string text = answer_geojson(located(c.answer));
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      ASSERT_NE(end, std::string::npos) << "the last line has no line end";
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    ASSERT_EQ(lines.size(), c.features + 2);
    EXPECT_EQ(lines.front().back(), '[');
    // The last line closes the features; the box follows them.
    EXPECT_EQ(lines.back().rfind("],\"bbox\":[", 0), 0u) << lines.back();
    EXPECT_EQ(lines.back().back(), '}');
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
      std::string line = lines[i];
      if (i + 2 < lines.size()) {
        ASSERT_EQ(line.back(), ',');
        line.pop_back();
      }
      json f = json::parse(line);
      EXPECT_EQ(f["type"], "Feature");
    }
  }
}

TEST(GeojsonWriter, RowsCarryTheirDistanceInTheAnswersUnit) {
  json out = json::parse(answer_geojson(located(near_bath_answer())));
  EXPECT_EQ(out["features"][0]["properties"]["distance"], 0.0);
  EXPECT_EQ(out["features"][1]["properties"]["name"], "BATHFORD");
  EXPECT_EQ(out["features"][1]["properties"]["distance"], 3.35);
  EXPECT_EQ(out["features"][3]["properties"]["name"],
            "ST MARY'S & <ST JOHN'S>");
}

// What a GIS keeps of an answer is its features: each carries its record
// number as its id, its distance and unit (and a near's radius); the
// collection carries the radius and unit as well, and its box.
TEST(GeojsonWriter, EachFeatureCarriesItsIdDistanceUnitAndRadius) {
  Answer answer = located(near_bath_answer());
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    answer.rows[i].parish.record = static_cast<long>(10 + i);
  }
  json out = json::parse(answer_geojson(answer));
  EXPECT_EQ(out["radius"], 10.0);
  EXPECT_EQ(out["unit"], "miles");
  double west = 180, south = 90, east = -180, north = -90;
  for (size_t i = 0; i < out["features"].size(); ++i) {
    const json& f = out["features"][i];
    EXPECT_EQ(f["id"], 10 + i);
    EXPECT_EQ(f["properties"]["unit"], "miles");
    EXPECT_EQ(f["properties"]["radius"], 10.0);
    EXPECT_NEAR(f["properties"]["distance"].get<double>(),
                km_to_units(answer.rows[i].distance_km, Unit::miles), 0.006);
    if (f["geometry"].is_null()) continue;
    double lon = f["geometry"]["coordinates"][0];
    double lat = f["geometry"]["coordinates"][1];
    west = std::min(west, lon);
    east = std::max(east, lon);
    south = std::min(south, lat);
    north = std::max(north, lat);
  }
  if (answer.lon_lat_missing.empty()) {
    EXPECT_EQ(out["bbox"], json({west, south, east, north}));
  } else {
    EXPECT_FALSE(out.contains("bbox"));
  }
  // A find has no distances: no unit either, and no box without positions.
  json found = json::parse(answer_geojson(find_answer()));
  EXPECT_FALSE(found["features"][0]["properties"].contains("unit"));
  EXPECT_FALSE(found.contains("bbox"));
}

// A GIS keeps one feature per id: a parish that two names of a list found
// (BATHFORD begins with both BATH and BATHFORD) is one feature with every
// name that found it, at its first row; a distance from a parish to itself
// is one feature too. In both formats.
TEST(GeojsonWriter, ARecordInSeveralRowsIsOneFeatureWithEveryNameThatFoundIt) {
  const Parish bath = fixture_parish("BATH", "SOM", "ST7464", 374, 164);
  const Parish bathford = fixture_parish("BATHFORD", "SOM", "ST7966", 379, 166);
  const Parish box = fixture_parish("BOX", "WIL", "ST8368", 383, 168);
  Answer list;
  list.kind = AnswerKind::find;
  list.search = SearchType::start;
  list.queries = {"BATH", "BATHFORD", "BOX", "BATH"};
  list.query = list.queries[0];
  struct Listed {
    Parish parish;
    long record;
    uint32_t query;
  };
  for (const Listed& l :
       {Listed{bath, 7, 0}, Listed{bathford, 8, 0}, Listed{bathford, 8, 1},
        Listed{box, 9, 2}, Listed{bath, 7, 3}, Listed{bathford, 8, 3}}) {
    AnswerRow row = fixture_row(l.parish, nullptr);
    row.parish.record = l.record;
    row.query = l.query;
    list.rows.push_back(row);
  }
  Answer same = distance_answer();
  same.rows[0].parish.record = 7;
  same.rows[1] = same.rows[0];
  struct Case {
    const char* what;
    Answer answer;
    std::vector<long> ids;
    std::vector<json> queries;  // of each feature, in a list of names
  };
  const Case cases[] = {
      {"names",
       list,
       {7, 8, 9},
       {json{"BATH"}, json{"BATH", "BATHFORD"}, json{"BOX"}}},
      {"distance to itself", same, {7}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json collection = json::parse(answer_geojson(c.answer));
    std::string sequence = answer_geojsonseq(c.answer);
    EXPECT_EQ(static_cast<size_t>(
                  std::count(sequence.begin(), sequence.end(), '\x1E')),
              c.ids.size());
    const json& features = collection["features"];
    ASSERT_EQ(features.size(), c.ids.size());
    for (size_t i = 0; i < features.size(); ++i) {
      EXPECT_EQ(features[i]["id"], c.ids[i]);
      const json& properties = features[i]["properties"];
      if (c.queries.empty()) {
        EXPECT_FALSE(properties.contains("queries"));
        continue;
      }
      EXPECT_EQ(properties["queries"], c.queries[i]);
      EXPECT_EQ(properties["query"], c.queries[i][0]);
    }
  }
  EXPECT_TRUE(
      json::parse(answer_geojson(same))["features"][0]["properties"]["centre"]);
}

// RFC 8142: every feature a text of its own, after the record separator.
TEST(GeojsonWriter, TheTextSequenceHoldsEveryFeatureAfterARecordSeparator) {
  Answer answer = located(near_bath_answer());
  json collection = json::parse(answer_geojson(answer));
  std::string text = answer_geojsonseq(answer);
  std::vector<json> features;
  for (size_t at = 0; at < text.size();) {
    ASSERT_EQ(text[at], '\x1E');
    size_t end = text.find('\n', at);
    ASSERT_NE(end, std::string::npos);
    features.push_back(json::parse(text.substr(at + 1, end - at - 1)));
    at = end + 1;
  }
  EXPECT_EQ(json(features), collection["features"]);
}

}  // namespace
