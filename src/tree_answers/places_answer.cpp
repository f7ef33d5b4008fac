/*
 * Turns the bytes of a tree into a finished answer by steps that each need the one before: gather
 * the distinct place texts, match each to a parish, work out positions, set the status, write the
 * body. The steps fill one PlacesAnswer inside the result, and the writers read it from there. The
 * gathering also links each event to its place, which is needed when the tree itself is written
 * back. A fault in reading, loading or locating ends the work before any body is written.
 */
#include "tree_answers/places_answer.h"

#include <strings.h>

#include <optional>
#include <unordered_map>

#include "answers/geo_transform.h"
#include "answers/svg_writer.h"
#include "gedcom/gedcom_file.h"
#include "gedcom/gedcom_write_back.h"
#include "tree_answers/places_csv.h"
#include "tree_answers/places_json.h"
#include "tree_answers/places_map.h"
#include "tree_answers/places_text.h"

// The order shows in places_format_names, and places_format falls back on the first entry, so text
// has to stay first.
const PlacesFormatInfo PLACES_FORMATS[7] = {
    {PlacesFormat::text, "text", "text/plain; charset=utf-8", "txt"},
    {PlacesFormat::csv, "csv", "text/csv; charset=utf-8", "csv"},
    {PlacesFormat::json, "json", "application/json", "json"},
    {PlacesFormat::geojson, "geojson", "application/geo+json", "geojson"},
    {PlacesFormat::geojsonseq, "geojsonseq", "application/geo+json-seq",
     "geojsons"},
    {PlacesFormat::svg, "svg", "image/svg+xml", "svg"},
    // Bytes: the tree comes back in its own character set, which may have
    // no MIME name (ANSEL).
    {PlacesFormat::gedcom, "gedcom", "application/octet-stream", "ged"},
};

const PlacesFormatInfo& places_format(PlacesFormat format) {
  for (const PlacesFormatInfo& f : PLACES_FORMATS) {
    if (f.format == format) return f;
  }
  return PLACES_FORMATS[0];
}

// Compares without regard to case, so "GEDCOM" finds gedcom. The pointer leads into the static
// table and is not the caller's to free.
const PlacesFormatInfo* places_format_named(const std::string& name) {
  for (const PlacesFormatInfo& f : PLACES_FORMATS) {
    if (strcasecmp(name.c_str(), f.name) == 0) return &f;
  }
  return nullptr;
}

std::string places_format_names() {
  std::string names;
  for (const PlacesFormatInfo& f : PLACES_FORMATS) {
    if (!names.empty()) names += ", ";
    names += f.name;
  }
  return names;
}

const PlaceOutcome PLACE_OUTCOMES[6] = {
    PlaceOutcome::found,     PlaceOutcome::differs,     PlaceOutcome::ambiguous,
    PlaceOutcome::not_found, PlaceOutcome::no_position, PlaceOutcome::outside};

size_t places_with(const PlacesAnswer& answer, PlaceOutcome outcome) {
  size_t count = 0;
  for (const PlaceAnswer& place : answer.places) {
    if (place.match.outcome == outcome) ++count;
  }
  return count;
}

// A MAP far from the parish still leaves a parish found, so `differs` counts too. True does not
// promise a position: the parish's grid reference may be unknown, or PROJ absent.
bool place_has_parish(const PlaceAnswer& place) {
  return place.match.outcome == PlaceOutcome::found ||
         place.match.outcome == PlaceOutcome::differs;
}

size_t places_found(const PlacesAnswer& answer) {
  size_t found = 0;
  for (const PlaceAnswer& place : answer.places) {
    if (place_has_parish(place)) ++found;
  }
  return found;
}

std::string places_title(const PlacesAnswer& answer) {
  return std::to_string(answer.places.size()) + " places of " +
         answer.tree_name + ", " + std::to_string(places_found(answer)) +
         " found";
}

namespace {

// The distinct place texts of the tree, in the order each first appears,
// with their events counted, and for each event (in reading order) the
// distinct place it names: the reader hands the events over one at a time
// and keeps none, so that a large tree costs little more than its bytes.
struct PlaceGathering {
  PlacesAnswer* answer;
  std::unordered_map<std::string, uint32_t> seen;
  std::vector<uint32_t> place_of;

  void take(size_t index, GedcomPlace&& event) {
    // The index is taken before the push below, so a new text gets the slot it is about to fill.
    // The key is a copy, which leaves event.text free to be moved. Events 0 to 2 at Bath, York and
    // Bath make place_of {0, 1, 0}.
    auto [at, added] = seen.try_emplace(
        event.text, static_cast<uint32_t>(answer->places.size()));
    if (added) {
      PlaceAnswer place;
      place.text = std::move(event.text);
      answer->places.push_back(std::move(place));
    }
    PlaceAnswer& place = answer->places[at->second];
    ++place.events;
    // The first MAP seen for a text wins, even if it comes with a later event than the one that
    // added the text.
    if (event.has_map && !place.has_map) {
      place.has_map = true;
      place.map_latitude = event.latitude;
      place.map_longitude = event.longitude;
    }
    if (place_of.size() <= index) place_of.resize(index + 1);
    place_of[index] = at->second;
    ++answer->events;
  }
};

// The longitude and latitude of every parish found, and how far the file's
// own MAP lies from it; a MAP too far makes the outcome `differs`. Without
// PROJ only says why.
bool locate_places(PlacesAnswer* answer, std::string* error) {
  // Returning true lets the answer go on without positions: no distance is measured, and
  // write_tree adds no MAP.
  if (!lon_lat_available()) {
    answer->lon_lat_missing = LON_LAT_MISSING;
    answer->warnings.push_back(LON_LAT_MISSING);
    return true;
  }
  GeoTransform geo;
  if (open_geo_transform(DEFAULT_GRID_CRS, &geo, error) != GridFault::none) {
    return false;
  }
  for (PlaceAnswer& place : answer->places) {
    if (place.match.outcome != PlaceOutcome::found) continue;
    const Parish& parish = place.match.parishes.front();
    if (!parish.grid_known) continue;
    if (!grid_to_lon_lat(geo, parish.grid_x, parish.grid_y, &place.position.lon,
                         &place.position.lat, error)) {
      return false;
    }
    place.position.known = true;
    if (!place.has_map) continue;
    place.has_map_distance = true;
    place.map_distance_km =
        great_circle_km(place.map_latitude, place.map_longitude,
                        place.position.lat, place.position.lon);
    // Only the outcome changes here; the position and distance stay set. The place still counts in
    // places_found, but write_tree then passes it over.
    if (map_differs(place.map_latitude, place.map_longitude, place.position.lat,
                    place.position.lon)) {
      place.match.outcome = PlaceOutcome::differs;
    }
  }
  return true;
}

// The tree as it was read, with a MAP under each place found that has
// none.
bool write_tree(std::string_view tree_bytes, const GedcomFile& file,
                const PlacesAnswer& answer,
                const std::vector<uint32_t>& place_of, std::FILE* out,
                PlacesResult* result) {
  // `event` has to count in the same reading order as the index given to `take`, since place_of is
  // the only link between an event and its place.
  auto position_of = [&](size_t event) -> std::optional<GedcomPosition> {
    if (event >= place_of.size()) return std::nullopt;
    const PlaceAnswer& place = answer.places[place_of[event]];
    if (place.match.outcome != PlaceOutcome::found || !place.position.known) {
      return std::nullopt;
    }
    return GedcomPosition{place.position.lat, place.position.lon};
  };
  GedcomWrite written =
      out != nullptr
          ? write_gedcom_positions(tree_bytes, file, position_of, out)
          : write_gedcom_positions(tree_bytes, file, position_of,
                                   &result->body);
  if (written.status == GedcomStatus::ok) return true;
  result->status = PlacesStatus::bad_tree;
  result->message = written.message;
  // A failed write may have left part of a tree in the body, and bad_tree goes with an empty one.
  result->body.clear();
  return false;
}

}  // namespace

PlacesResult answer_places(std::string_view tree_bytes,
                           const PlacesRequest& request) {
  PlacesResult result;
  PlacesAnswer& answer = result.answer;
  PlaceGathering gathering{&answer, {}, {}};
  GedcomRead read = read_gedcom_places(
      tree_bytes, [&gathering](size_t index, GedcomPlace&& event) {
        gathering.take(index, std::move(event));
      });
  // From here on the place list and place_of are enough, so the second copy of each text, held as
  // a key, can go.
  gathering.seen.clear();
  if (read.status != GedcomStatus::ok) {
    // Places may have been gathered before the reader met the fault; a refused tree gives back
    // none of them.
    answer = PlacesAnswer();
    result.status = PlacesStatus::bad_tree;
    result.message = read.message;
    return result;
  }
  // Declared outside the branch because `matcher` may point to it until the matching loop is done.
  PlaceMatcher built;
  const PlaceMatcher* matcher = request.matcher;
  if (matcher == nullptr) {
    std::string error;
    if (!load_place_matcher(request.gazetteer, request.county_table,
                            request.name_table, &built, &error)) {
      result.status = PlacesStatus::file_fault;
      result.message = error;
      return result;
    }
    if (!built.warning.empty()) result.warnings.push_back(built.warning);
    matcher = &built;
  }
  answer.tree_name = request.tree_name;
  answer.unit = request.unit;
  answer.map = request.map;
  for (PlaceAnswer& place : answer.places) {
    place.match = match_place(*matcher, place.text);
  }
  std::string error;
  if (!locate_places(&answer, &error)) {
    result.status = PlacesStatus::file_fault;
    result.message = "cannot place the parishes: " + error;
    return result;
  }
  result.warnings.insert(result.warnings.end(), answer.warnings.begin(),
                         answer.warnings.end());
  // Needs the outcomes settled above. With 46 places and 39 found this is not_all; a tree that
  // names no place compares 0 with 0 and is all_found.
  result.status = places_found(answer) == answer.places.size()
                      ? PlacesStatus::all_found
                      : PlacesStatus::not_all;
  switch (request.format) {
    case PlacesFormat::text:
      result.body = places_text(answer);
      break;
    case PlacesFormat::csv:
      result.body = places_csv(answer);
      break;
    case PlacesFormat::json:
      result.body = places_json(answer);
      break;
    case PlacesFormat::geojson:
      result.body = places_geojson(answer);
      break;
    case PlacesFormat::geojsonseq:
      result.body = places_geojsonseq(answer);
      break;
    case PlacesFormat::svg: {
      Answer map = places_map(answer);
      // Calling an empty std::function throws, hence the test. The map's warnings are copied after
      // this call, so that those it adds reach the result.
      if (request.add_map_areas) request.add_map_areas(&map);
      result.warnings.insert(result.warnings.end(), map.warnings.begin(),
                             map.warnings.end());
      result.body = answer_svg(map);
      break;
    }
    case PlacesFormat::gedcom:
      // The returned bool can be left aside: on failure write_tree itself puts bad_tree and the
      // message in the result, over the status set above.
      write_tree(tree_bytes, read.file, answer, gathering.place_of, request.out,
                 &result);
      break;
  }
  return result;
}
