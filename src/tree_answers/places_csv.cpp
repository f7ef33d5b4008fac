/*
 * Builds the table in one string: the header, then a record per entry of answer.places. Each
 * record is appended cell by cell, every cell after the first bringing its own leading comma, so
 * the order of the blocks must match PLACES_CSV_HEADER. A group of cells without values is written
 * as bare commas, one per cell, which keeps the later cells under their headings.
 */
#include "tree_answers/places_csv.h"

#include "answers/csv_writer.h"
#include "answers/json_writer.h"
#include "base/number_format.h"
#include "texts/heading_text.h"
#include "tree_answers/places_text.h"

namespace {

void add_number(std::string* row, double value, int places) {
  *row += ',';
  row->append(trimmed_number(value, places).text());
}

void add_text(std::string* row, const std::string& text) {
  *row += ',';
  *row += csv_field(text);
}

std::string mentions(const std::vector<Parish>& parishes) {
  std::string text;
  for (const Parish& parish : parishes) {
    if (!text.empty()) text += "; ";
    text += parish_mention(parish);
  }
  return text;
}

}  // namespace

std::string places_csv(const PlacesAnswer& answer) {
  const bool lon_lat = answer.lon_lat_missing.empty();
  std::string header = PLACES_CSV_HEADER;
  // The search text has nine characters and eight go: the last comma stays, so
  // "grid_y,lat,lon,map_lat" becomes "grid_y,map_lat". The header must keep lat and lon side by
  // side for this.
  if (!lon_lat) header.erase(header.find(",lat,lon,"), 8);
  std::string out = header + "\r\n";
  for (const PlaceAnswer& place : answer.places) {
    const PlaceMatch& match = place.match;
    std::string row = csv_field(place.text);
    row += ',';
    row += std::to_string(place.events);
    add_text(&row, place_outcome_name(match.outcome));
    add_text(&row, place_match_kind_name(match.kind));
    const bool one =
        match.parishes.size() == 1 && match.outcome != PlaceOutcome::ambiguous;
    if (one) {
      const Parish& parish = match.parishes.front();
      add_text(&row, std::string(unpadded(parish.name)));
      add_text(&row, parish.county);
      add_text(&row, parish.county2);
      add_text(&row, std::string(unpadded(parish.map_ref)));
      if (parish.grid_known) {
        row += "," + std::to_string(parish.grid_x) + "," +
               std::to_string(parish.grid_y);
      } else {
        row += ",,";
      }
    } else {
      // Six commas stand for name, county, county2, map_ref, grid_x and grid_y; a new parish
      // column needs one more here.
      row += ",,,,,,";
    }
    if (lon_lat) {
      if (place.position.known) {
        add_number(&row, place.position.lat, JSON_DEGREE_PLACES);
        add_number(&row, place.position.lon, JSON_DEGREE_PLACES);
      } else {
        row += ",,";
      }
    }
    if (place.has_map) {
      add_number(&row, place.map_latitude, JSON_DEGREE_PLACES);
      add_number(&row, place.map_longitude, JSON_DEGREE_PLACES);
    } else {
      row += ",,";
    }
    if (place.has_map_distance) {
      add_number(&row, km_to_units(place.map_distance_km, answer.unit),
                 JSON_DISTANCE_PLACES);
      add_text(&row, unit_label(answer.unit));
    } else {
      row += ",,";
    }
    // Only an ambiguous outcome fills this cell; a single parish is already in its own columns.
    add_text(&row, mentions(match.outcome == PlaceOutcome::ambiguous
                                ? match.parishes
                                : std::vector<Parish>{}));
    add_text(&row, mentions(match.suggestions));
    out += row + "\r\n";
  }
  return out;
}
