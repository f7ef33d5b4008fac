/*
 * Turns the places that have a parish into map rows, with dot_events kept parallel to rows, so
 * that dot_events[i] counts the events of rows[i].
 */
#include "tree_answers/places_map.h"

#include <map>

Answer places_map(const PlacesAnswer& answer) {
  Answer map;
  map.kind = AnswerKind::find;
  map.unit = answer.unit;
  map.map = answer.map;
  if (map.map.title.empty()) map.map.title = places_title(answer);
  // A parish that several place texts name is one dot for all their events.
  std::map<long, size_t> row_of_record;
  for (const PlaceAnswer& place : answer.places) {
    if (!place_has_parish(place)) continue;
    const Parish& parish = place.match.parishes.front();
    auto [at, added] =
        row_of_record.try_emplace(parish.record, map.rows.size());
    // A record number of 0 or less does not identify a parish, so such a place gets its own row,
    // and the index moves to it before the events are added.
    if (added || parish.record <= 0) {
      AnswerRow row;
      row.parish = parish;
      row.position = place.position;
      map.rows.push_back(row);
      map.dot_events.push_back(0);
      at->second = map.rows.size() - 1;
    }
    map.dot_events[at->second] += static_cast<uint32_t>(place.events);
  }
  return map;
}
