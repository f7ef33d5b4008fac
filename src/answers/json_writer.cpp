#include "answers/json_writer.h"

#include <cmath>

#include "texts/heading_text.h"
#include "texts/utf8_text.h"

namespace {

double rounded(double value, double scale) {
  return std::round(value * scale) / scale;
}

nlohmann::ordered_json located_json(const Parish& parish,
                                    const LonLat& position) {
  nlohmann::ordered_json object = parish_json(parish);
  object["lat"] = position.known
                      ? nlohmann::ordered_json(json_degrees(position.lat))
                      : nlohmann::ordered_json(nullptr);
  object["lon"] = position.known
                      ? nlohmann::ordered_json(json_degrees(position.lon))
                      : nlohmann::ordered_json(nullptr);
  return object;
}

}  // namespace

double json_distance(double km, Unit unit) {
  return rounded(km_to_units(km, unit), 100);
}

double json_degrees(double degrees) { return rounded(degrees, 1e6); }

const char* answer_kind_name(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::find:
      return "find";
    case AnswerKind::near:
      return "near";
    case AnswerKind::distance:
      return "distance";
  }
  return "";
}

nlohmann::ordered_json json_string(std::string_view text) {
  return utf8_text(text);
}

std::string json_text(const nlohmann::ordered_json& value) {
  return value.dump(2, ' ', false,
                    nlohmann::ordered_json::error_handler_t::replace) +
         "\n";
}

nlohmann::ordered_json parish_json(const Parish& parish) {
  nlohmann::ordered_json object;
  object["name"] = json_string(trimmed(parish.name));
  object["county"] = json_string(parish.county);
  object["county2"] = json_string(parish.county2);
  object["map_ref"] = json_string(trimmed(parish.map_ref));
  object["grid_x"] = parish.grid_known ? nlohmann::ordered_json(parish.grid_x)
                                       : nlohmann::ordered_json(nullptr);
  object["grid_y"] = parish.grid_known ? nlohmann::ordered_json(parish.grid_y)
                                       : nlohmann::ordered_json(nullptr);
  return object;
}

std::string answer_json(const Answer& answer) {
  nlohmann::ordered_json out;
  out["command"] = answer_kind_name(answer.kind);
  out["query"] = json_string(answer.query);
  if (answer.has_centre) {
    out["centre"] = located_json(answer.centre, answer.centre_position);
    out["unit"] = unit_label(answer.unit);
  }
  if (answer.kind == AnswerKind::near) {
    out["radius"] = json_distance(answer.radius_km, answer.unit);
  }
  if (answer.kind == AnswerKind::distance && !answer.rows.empty()) {
    out["distance"] =
        json_distance(answer.rows.back().distance_km, answer.unit);
  }
  nlohmann::ordered_json parishes = nlohmann::ordered_json::array();
  for (const AnswerRow& row : answer.rows) {
    nlohmann::ordered_json object = located_json(row.parish, row.position);
    if (row.has_distance) {
      object["distance"] = json_distance(row.distance_km, answer.unit);
    }
    parishes.push_back(object);
  }
  out["parishes"] = parishes;
  return json_text(out);
}
