#include "answers/geojson_writer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "answers/json_text.h"
#include "answers/json_writer.h"
#include "answers/output_format.h"
#include "texts/heading_text.h"

namespace {

constexpr int COMPACT = -1;

// The box round the features that have a position, grown as they are
// written.
struct BoundingBox {
  bool any = false;
  double west = 0, south = 0, east = 0, north = 0;

  void add(const LonLat& position) {
    if (!position.known) return;
    if (!any) {
      west = east = position.lon;
      south = north = position.lat;
      any = true;
      return;
    }
    west = std::min(west, position.lon);
    east = std::max(east, position.lon);
    south = std::min(south, position.lat);
    north = std::max(north, position.lat);
  }
};

constexpr uint32_t NO_ROW = UINT32_MAX;

// The rows of each record, so that a record is one feature with one id
// however many rows it has: a parish that two names of a list found, or a
// distance from a parish to itself. Other answers list a record once, and
// need none of this.
struct RecordRows {
  std::vector<uint32_t> first;  // by record number: its first row
  std::vector<uint32_t> next;   // by row: the next row of its record
};

RecordRows record_rows(const Answer& answer) {
  RecordRows rows;
  if (answer.queries.empty() && answer.kind != AnswerKind::distance) {
    return rows;
  }
  long last = 0;
  for (const AnswerRow& row : answer.rows) {
    last = std::max(last, row.parish.record);
  }
  rows.first.assign(static_cast<size_t>(last) + 1, NO_ROW);
  rows.next.assign(answer.rows.size(), NO_ROW);
  // From the last row back, so that each record's rows link in order.
  for (size_t i = answer.rows.size(); i-- > 0;) {
    const long record = answer.rows[i].parish.record;
    if (record <= 0) continue;  // no record number: a feature of its own
    rows.next[i] = rows.first[static_cast<size_t>(record)];
    rows.first[static_cast<size_t>(record)] = static_cast<uint32_t>(i);
  }
  return rows;
}

// True when row `i` is of a record that an earlier row has.
bool repeats_a_record(const RecordRows& rows, const Answer& answer, size_t i) {
  const long record = answer.rows[i].parish.record;
  return !rows.first.empty() && record > 0 &&
         rows.first[static_cast<size_t>(record)] != i;
}

// The names of a list that found the record of row `i`, each once, in the
// order of its rows.
std::vector<const std::string*> names_that_found(const RecordRows& rows,
                                                 const Answer& answer,
                                                 size_t i) {
  std::vector<const std::string*> names;
  for (size_t r = i; r != NO_ROW; r = rows.next[r]) {
    const std::string& name = answer.queries[answer.rows[r].query];
    bool seen = false;
    for (const std::string* known : names) seen = seen || *known == name;
    if (!seen) names.push_back(&name);
  }
  return names;
}

// One feature, compact, without a line end. Its properties carry what a
// GIS keeps of an answer, as a GeoPackage drops the collection's own
// members: the distance and the unit, the radius of a near, the name that
// a row of a list matched and every name that found the parish.
void append_feature(std::string* out, const Answer& answer,
                    const Parish& parish, const LonLat& position,
                    bool is_centre, const AnswerRow* row,
                    const std::vector<const std::string*>& found_by) {
  *out += "{\"type\":\"Feature\",";
  if (parish.record > 0) {
    *out += "\"id\":";
    append_json_whole(out, parish.record);
    *out += ',';
  }
  *out += "\"geometry\":";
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
  if (row != nullptr && !answer.queries.empty()) {
    json_member(out, COMPACT, "query", &first);
    append_json_string(out, answer.queries[row->query]);
    json_member(out, COMPACT, "queries", &first);
    *out += '[';
    for (size_t n = 0; n < found_by.size(); ++n) {
      if (n > 0) *out += ',';
      append_json_string(out, *found_by[n]);
    }
    *out += ']';
  }
  json_parish_members(out, COMPACT, parish, nullptr, &first);
  json_member(out, COMPACT, "centre", &first);
  *out += is_centre ? "true" : "false";
  bool measured = answer.has_centre || answer.has_reference;
  if (measured) {
    json_member(out, COMPACT, "distance", &first);
    double km = row != nullptr && row->has_distance ? row->distance_km : 0;
    append_json_number(out, km_to_units(km, answer.unit), JSON_DISTANCE_PLACES);
  }
  if (answer.kind == AnswerKind::near) {
    json_member(out, COMPACT, "radius", &first);
    append_json_shortest(out, answer.radius);
  }
  if (answer.kind == AnswerKind::neighbours && row != nullptr) {
    json_neighbour_members(out, COMPACT, answer,
                           static_cast<size_t>(row - answer.rows.data()),
                           &first);
  }
  if (measured) {
    json_member(out, COMPACT, "unit", &first);
    append_json_string(out, unit_label(answer.unit));
  }
  *out += "}}";
}

// Every feature in turn to `write`: the centre first when it is not one of
// the rows, then the rows, each record at its first row only.
template <typename Write>
void each_feature(const Answer& answer, Write write) {
  std::string text;
  int centre = centre_row(answer);
  if (answer.has_centre && centre < 0) {
    append_feature(&text, answer, answer.centre, answer.centre_position, true,
                   nullptr, {});
    write(&text, answer.centre_position);
    text.clear();
  }
  const RecordRows rows = record_rows(answer);
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    if (repeats_a_record(rows, answer, i)) continue;
    const AnswerRow& row = answer.rows[i];
    append_feature(&text, answer, row.parish, row.position,
                   static_cast<int>(i) == centre, &row,
                   answer.queries.empty() ? std::vector<const std::string*>{}
                                          : names_that_found(rows, answer, i));
    write(&text, row.position);
    text.clear();
  }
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
  if (answer.has_reference) {
    json_reference_members(&text, COMPACT, answer, &first);
  } else if (answer.has_centre) {
    json_member(&text, COMPACT, "unit", &first);
    append_json_string(&text, unit_label(answer.unit));
  }
  if (!answer.queries.empty()) {
    json_query_lists(&text, answer, &first, COMPACT);
  }
  // Every geometry is then null (an unlocated feature) and the grid
  // position is in the properties only.
  if (!answer.lon_lat_missing.empty()) {
    json_member(&text, COMPACT, "note", &first);
    append_json_string(&text, answer.lon_lat_missing);
  }
  if (answer.kind == AnswerKind::near) {
    json_member(&text, COMPACT, "radius", &first);
    append_json_shortest(&text, answer.radius);
  }
  json_member(&text, COMPACT, "features", &first);
  text += '[';
  write_bytes(out, text);
  bool first_feature = true;
  BoundingBox box;
  each_feature(answer, [&](std::string* feature, const LonLat& position) {
    feature->insert(0, first_feature ? "\n" : ",\n");
    first_feature = false;
    write_bytes(out, *feature);
    box.add(position);
  });
  text = "\n]";
  // Known only when every feature is written, so the last member.
  if (box.any) {
    text += ",\"bbox\":[";
    append_json_number(&text, box.west, JSON_DEGREE_PLACES);
    text += ',';
    append_json_number(&text, box.south, JSON_DEGREE_PLACES);
    text += ',';
    append_json_number(&text, box.east, JSON_DEGREE_PLACES);
    text += ',';
    append_json_number(&text, box.north, JSON_DEGREE_PLACES);
    text += ']';
  }
  text += "}\n";
  write_bytes(out, text);
}

void write_answer_geojsonseq(const Answer& answer, std::FILE* out) {
  // RFC 8142: each text begins with the record separator and ends in a
  // line feed.
  each_feature(answer, [&](std::string* feature, const LonLat&) {
    feature->insert(0, 1, '\x1E');
    *feature += '\n';
    write_bytes(out, *feature);
  });
}

std::string answer_geojson(const Answer& answer) {
  return written_answer(write_answer_geojson, answer);
}

std::string answer_geojsonseq(const Answer& answer) {
  return written_answer(write_answer_geojsonseq, answer);
}
