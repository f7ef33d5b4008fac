#include "answers/geojson_writer.h"

#include "answers/json_writer.h"
#include "texts/heading_text.h"

namespace {

nlohmann::ordered_json feature(const Parish& parish, const LonLat& position,
                               bool is_centre) {
  nlohmann::ordered_json f;
  f["type"] = "Feature";
  if (position.known) {
    f["geometry"] = {
        {"type", "Point"},
        {"coordinates",
         {json_degrees(position.lon), json_degrees(position.lat)}}};
  } else {
    f["geometry"] = nullptr;
  }
  f["properties"] = parish_json(parish);
  f["properties"]["centre"] = is_centre;
  return f;
}

}  // namespace

std::string answer_geojson(const Answer& answer) {
  nlohmann::ordered_json out;
  out["type"] = "FeatureCollection";
  out["command"] = answer_kind_name(answer.kind);
  out["query"] = json_string(answer.query);
  if (answer.has_centre) out["unit"] = unit_label(answer.unit);
  if (answer.kind == AnswerKind::near) {
    out["radius"] = json_distance(answer.radius_km, answer.unit);
  }
  nlohmann::ordered_json features = nlohmann::ordered_json::array();
  int centre = centre_row(answer);
  if (answer.has_centre && centre < 0) {
    features.push_back(feature(answer.centre, answer.centre_position, true));
  }
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    const AnswerRow& row = answer.rows[i];
    nlohmann::ordered_json f =
        feature(row.parish, row.position, static_cast<int>(i) == centre);
    if (row.has_distance) {
      f["properties"]["distance"] = json_distance(row.distance_km, answer.unit);
    }
    features.push_back(f);
  }
  out["features"] = features;
  return json_text(out);
}
