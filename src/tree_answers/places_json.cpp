/*
 * Writes the places and parishes of one PlacesAnswer as JSON text, appended piece by piece to a
 * single string. places_json passes each place to place_object, which uses parish_object for the
 * parish found, the candidates and the suggestions. Both GeoJSON forms first group the places by
 * parish with parish_features and then write each group with feature_object, so they differ only
 * in what surrounds the features. A `first` flag belongs to one JSON object and is handed to each
 * json_member call for it, so a nested object needs a flag of its own.
 */
#include "tree_answers/places_json.h"

#include <map>

#include "answers/json_text.h"
#include "answers/json_writer.h"
#include "texts/heading_text.h"

namespace {

constexpr int COMPACT = -1;

void parish_object(std::string* out, const Parish& parish,
                   const LonLat* position) {
  bool first = true;
  *out += '{';
  // The same flag goes through both calls, so the record member continues the list that the parish
  // members began.
  json_parish_members(out, COMPACT, parish, position, &first);
  json_record_member(out, COMPACT, parish, &first);
  *out += '}';
}

void parish_array(std::string* out, const std::vector<Parish>& parishes) {
  *out += '[';
  for (size_t i = 0; i < parishes.size(); ++i) {
    if (i > 0) *out += ',';
    parish_object(out, parishes[i], nullptr);
  }
  *out += ']';
}

void place_object(std::string* out, const PlacesAnswer& answer,
                  const PlaceAnswer& place) {
  const PlaceMatch& match = place.match;
  bool first = true;
  *out += '{';
  json_member(out, COMPACT, "place", &first);
  append_json_string(out, place.text);
  json_member(out, COMPACT, "events", &first);
  append_json_whole(out, static_cast<int64_t>(place.events));
  json_member(out, COMPACT, "outcome", &first);
  append_json_string(out, place_outcome_name(match.outcome));
  json_member(out, COMPACT, "match", &first);
  if (match.kind == PlaceMatchKind::none) {
    *out += "null";
  } else {
    append_json_string(out, place_match_kind_name(match.kind));
  }
  json_member(out, COMPACT, "parish", &first);
  if (match.parishes.size() == 1 && match.outcome != PlaceOutcome::ambiguous) {
    // The position is handed over only when the answer has longitudes and latitudes at all;
    // whether this one is known is left to json_parish_members.
    parish_object(out, match.parishes.front(),
                  answer.lon_lat_missing.empty() ? &place.position : nullptr);
  } else {
    *out += "null";
  }
  json_member(out, COMPACT, "map", &first);
  if (place.has_map) {
    bool map_first = true;
    *out += '{';
    json_member(out, COMPACT, "lat", &map_first);
    append_json_number(out, place.map_latitude, JSON_DEGREE_PLACES);
    json_member(out, COMPACT, "lon", &map_first);
    append_json_number(out, place.map_longitude, JSON_DEGREE_PLACES);
    // The distance key is written for every place with a MAP, as null when no distance is known,
    // so readers find the same members each time.
    json_member(out, COMPACT, "distance", &map_first);
    if (place.has_map_distance) {
      append_json_number(out, km_to_units(place.map_distance_km, answer.unit),
                         JSON_DISTANCE_PLACES);
    } else {
      *out += "null";
    }
    *out += '}';
  } else {
    *out += "null";
  }
  json_member(out, COMPACT, "candidates", &first);
  parish_array(out, match.outcome == PlaceOutcome::ambiguous
                        ? match.parishes
                        : std::vector<Parish>{});
  json_member(out, COMPACT, "suggestions", &first);
  parish_array(out, match.suggestions);
  *out += '}';
}

// One parish found and the places that name it.
struct ParishFeature {
  const PlaceAnswer* first = nullptr;  // its parish and position
  std::vector<const PlaceAnswer*> places;
};

// The parishes found, each once, in the order first named.
std::vector<ParishFeature> parish_features(const PlacesAnswer& answer) {
  // The features hold pointers into answer.places, so the answer must stay alive and unchanged
  // while they are used.
  std::vector<ParishFeature> features;
  std::map<std::string, size_t> index;
  for (const PlaceAnswer& place : answer.places) {
    if (!place_has_parish(place)) continue;
    const Parish& parish = place.match.parishes.front();
    // The record number joins the key so that two parishes with equal names, counties and
    // references but different records stay two features.
    std::string key = std::string(parish.name) + parish.county +
                      parish.county2 + parish.map_ref + "#" +
                      std::to_string(parish.record);
    // features.size() is the index the next feature will get. For a new key it is stored and the
    // feature pushed at once; for a known key try_emplace changes nothing and `at` gives the
    // earlier index. With parishes A, B, A the third place goes to index 0.
    auto [at, added] = index.try_emplace(key, features.size());
    if (added) features.push_back({&place, {}});
    features[at->second].places.push_back(&place);
  }
  return features;
}

void feature_object(std::string* out, const PlacesAnswer& answer,
                    const ParishFeature& feature, size_t number) {
  const Parish& parish = feature.first->match.parishes.front();
  const LonLat& position = feature.first->position;
  *out += "{\"type\":\"Feature\",\"id\":";
  // A parish without a positive record number takes its place in the list, from 1, as id.
  append_json_whole(
      out, parish.record > 0 ? parish.record : static_cast<int64_t>(number));
  *out += ",\"geometry\":";
  if (answer.lon_lat_missing.empty() && position.known) {
    *out += "{\"type\":\"Point\",\"coordinates\":[";
    // GeoJSON puts longitude before latitude, the other way round from the map member of
    // place_object.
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
  json_member(out, COMPACT, "places", &first);
  *out += '[';
  size_t events = 0;
  for (size_t i = 0; i < feature.places.size(); ++i) {
    if (i > 0) *out += ',';
    append_json_string(out, feature.places[i]->text);
    events += feature.places[i]->events;
  }
  *out += ']';
  json_member(out, COMPACT, "place_events", &first);
  *out += '[';
  // Walks the places in the same order as the loop above, so the n-th count belongs to the n-th
  // text: texts P and Q with 3 and 2 events give [3,2] and the sum 5.
  for (size_t i = 0; i < feature.places.size(); ++i) {
    if (i > 0) *out += ',';
    append_json_whole(out, static_cast<int64_t>(feature.places[i]->events));
  }
  *out += ']';
  json_member(out, COMPACT, "events", &first);
  append_json_whole(out, static_cast<int64_t>(events));
  *out += "}}";
}

}  // namespace

std::string places_json(const PlacesAnswer& answer) {
  std::string out = "{";
  bool first = true;
  json_member(&out, 2, "command", &first);
  out += "\"places\"";
  json_member(&out, 2, "tree", &first);
  append_json_string(&out, answer.tree_name);
  json_member(&out, 2, "title", &first);
  append_json_string(&out, places_title(answer));
  json_member(&out, 2, "unit", &first);
  append_json_string(&out, unit_label(answer.unit));
  json_member(&out, 2, "events", &first);
  append_json_whole(&out, static_cast<int64_t>(answer.events));
  if (!answer.lon_lat_missing.empty()) {
    json_member(&out, 2, "note", &first);
    append_json_string(&out, answer.lon_lat_missing);
  }
  json_member(&out, 2, "summary", &first);
  out += '{';
  bool summary_first = true;
  json_member(&out, COMPACT, "places", &summary_first);
  append_json_whole(&out, static_cast<int64_t>(answer.places.size()));
  for (PlaceOutcome outcome : PLACE_OUTCOMES) {
    size_t count = places_with(answer, outcome);
    std::string key = place_outcome_name(outcome);
    // A key has no blanks: an outcome named "not found" becomes the member "not_found".
    for (char& c : key) {
      if (c == ' ') c = '_';
    }
    json_member(&out, COMPACT, key.c_str(), &summary_first);
    append_json_whole(&out, static_cast<int64_t>(count));
  }
  out += '}';
  json_member(&out, 2, "places", &first);
  out += '[';
  for (size_t i = 0; i < answer.places.size(); ++i) {
    out += i > 0 ? ",\n    " : "\n    ";
    place_object(&out, answer, answer.places[i]);
  }
  // Without places the bracket closes on the same line, as no line was begun.
  out += answer.places.empty() ? "]" : "\n  ]";
  out += "\n}\n";
  return out;
}

std::string places_geojson(const PlacesAnswer& answer) {
  std::string out = "{\"type\":\"FeatureCollection\",\"command\":\"places\"";
  out += ",\"tree\":";
  append_json_string(&out, answer.tree_name);
  out += ",\"title\":";
  append_json_string(&out, places_title(answer));
  if (!answer.lon_lat_missing.empty()) {
    out += ",\"note\":";
    append_json_string(&out, answer.lon_lat_missing);
  }
  out += ",\"features\":[";
  std::vector<ParishFeature> features = parish_features(answer);
  for (size_t i = 0; i < features.size(); ++i) {
    out += i > 0 ? ",\n" : "\n";
    feature_object(&out, answer, features[i], i + 1);
  }
  out += "\n]}\n";
  return out;
}

std::string places_geojsonseq(const PlacesAnswer& answer) {
  std::string out;
  std::vector<ParishFeature> features = parish_features(answer);
  for (size_t i = 0; i < features.size(); ++i) {
    out += '\x1e';
    feature_object(&out, answer, features[i], i + 1);
    out += '\n';
  }
  return out;
}
