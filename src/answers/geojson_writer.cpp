#include "answers/geojson_writer.h"

#include "answers/json_text.h"
#include "answers/json_writer.h"
#include "answers/output_format.h"
#include "texts/heading_text.h"

namespace {

constexpr int COMPACT = -1;

// One feature, on a line of its own.
void append_feature(std::string* out, const Parish& parish,
                    const LonLat& position, bool is_centre,
                    const double* distance, Unit unit) {
  *out += "{\"type\":\"Feature\",\"geometry\":";
  if (position.known) {
    *out += "{\"type\":\"Point\",\"coordinates\":[";
    append_json_number(out, position.lon, JSON_DEGREE_PLACES);
    *out += ',';
    append_json_number(out, position.lat, JSON_DEGREE_PLACES);
    *out += "]}";
  } else {
    *out += "null";
  }
  *out += ",\"properties\":{";
  bool first = true;
  json_parish_members(out, COMPACT, parish, nullptr, &first);
  json_member(out, COMPACT, "centre", &first);
  *out += is_centre ? "true" : "false";
  if (distance != nullptr) {
    json_member(out, COMPACT, "distance", &first);
    append_json_number(out, km_to_units(*distance, unit), JSON_DISTANCE_PLACES);
  }
  *out += "}}";
}

}  // namespace

void write_answer_geojson(const Answer& answer, std::FILE* out) {
  std::string text = "{";
  bool first = true;
  json_member(&text, COMPACT, "type", &first);
  text += "\"FeatureCollection\"";
  json_member(&text, COMPACT, "command", &first);
  append_json_string(&text, answer_kind_name(answer.kind));
  json_member(&text, COMPACT, "query", &first);
  append_json_string(&text, answer.query);
  if (answer.has_centre) {
    json_member(&text, COMPACT, "unit", &first);
    append_json_string(&text, unit_label(answer.unit));
  }
  if (answer.kind == AnswerKind::near) {
    json_member(&text, COMPACT, "radius", &first);
    append_json_number(&text, km_to_units(answer.radius_km, answer.unit),
                       JSON_DISTANCE_PLACES);
  }
  json_member(&text, COMPACT, "features", &first);
  text += '[';
  bool first_feature = true;
  auto next_feature = [&] {
    text += first_feature ? "\n" : ",\n";
    first_feature = false;
  };
  int centre = centre_row(answer);
  if (answer.has_centre && centre < 0) {
    next_feature();
    append_feature(&text, answer.centre, answer.centre_position, true, nullptr,
                   answer.unit);
  }
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    const AnswerRow& row = answer.rows[i];
    next_feature();
    append_feature(&text, row.parish, row.position,
                   static_cast<int>(i) == centre,
                   row.has_distance ? &row.distance_km : nullptr, answer.unit);
    write_bytes(out, text);
    text.clear();
  }
  text += "\n]}\n";
  write_bytes(out, text);
}

std::string answer_geojson(const Answer& answer) {
  return written_answer(write_answer_geojson, answer);
}
