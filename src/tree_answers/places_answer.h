// The places of a family tree answered: every distinct place text of the
// tree's events, the parish it names (or why none), its position, and the
// answer written in one of the formats, the tree given back with positions
// included.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer.h"
#include "distance/units.h"
#include "gazetteer/parish.h"

// The formats of a places answer: those of every answer, and the tree
// itself with positions added.
enum class PlacesFormat { text, csv, json, geojson, geojsonseq, svg, gedcom };

struct PlacesFormatInfo {
  PlacesFormat format;
  const char* name;  // as --format and a request's format= give it
  const char* media_type;
  const char* file_extension;  // of a file that holds it, without the dot
};

extern const PlacesFormatInfo PLACES_FORMATS[7];

const PlacesFormatInfo& places_format(PlacesFormat format);

// The format named `name` (in any case), or null.
const PlacesFormatInfo* places_format_named(const std::string& name);

// "text, csv, json, geojson, geojsonseq, svg, gedcom".
std::string places_format_names();

// What became of one distinct place text.
enum class PlaceOutcome {
  found,        // one parish
  differs,      // one parish, but the file's own MAP lies more than 5 km off
  ambiguous,    // several parishes: see candidates
  not_found,    // none: see suggestions
  no_position,  // one parish, without a grid position
  outside,      // a place of another country, never matched
};

// "found", "differs", "ambiguous", "not found", "no position", "outside".
const char* place_outcome_name(PlaceOutcome outcome);

// How the parish was matched: "exact", "variant", "county narrowed".
enum class PlaceMatchKind { none, exact, variant, county_narrowed };
const char* place_match_kind_name(PlaceMatchKind kind);

// The farthest the file's MAP may lie from the parish found before the
// outcome is `differs`.
constexpr double PLACE_DIFFERS_KM = 5.0;

// One distinct place text of the tree, and what was found for it.
struct PlaceAnswer {
  std::string text;   // the PLAC value as the file gives it, in UTF-8
  size_t events = 0;  // the events that name it
  PlaceOutcome outcome = PlaceOutcome::not_found;
  PlaceMatchKind match = PlaceMatchKind::none;
  Parish parish{};  // found, differs, no_position
  LonLat position;  // the parish's, where PROJ gives it
  // The file's own MAP under the first PLAC of this text that has one, and
  // its distance from the parish found (has_map_distance) in km.
  bool has_map = false;
  double map_latitude = 0;
  double map_longitude = 0;
  bool has_map_distance = false;
  double map_distance_km = 0;
  std::vector<Parish> candidates;   // ambiguous: every candidate
  std::vector<Parish> suggestions;  // not_found: at most three
};

// The places of one tree, in the order each text first appears.
struct PlacesAnswer {
  std::string tree_name;  // the tree's file name as shown ("TREE.ged")
  std::vector<PlaceAnswer> places;
  size_t events = 0;  // the events with a place
  Unit unit = Unit::miles;
  // Why no longitude and latitude are given (a build without PROJ), empty
  // when they are; without them no outcome is `differs`.
  std::string lon_lat_missing;
  std::vector<std::string> warnings;
  MapSources map;  // svg only
};

// True when the place has a parish with a position to show and write back.
bool place_has_parish(const PlaceAnswer& place);

// The counts of the summary line: places, found (found and differs), and
// each outcome.
size_t places_found(const PlacesAnswer& answer);

struct PlacesRequest {
  std::string gazetteer;  // the path of parish.dat
  std::string tree_name;  // the tree as named in titles ("TREE.ged")
  PlacesFormat format = PlacesFormat::text;
  Unit unit = Unit::miles;
  // The svg map's title (empty for its own) and what it draws besides: the
  // caller finds them (map_files' find_map_sources).
  MapSources map;
};

enum class PlacesStatus {
  all_found,  // every place found: the answer in `body`
  not_all,    // some place not found: the answer in `body` all the same
  bad_tree,   // the tree cannot be read as GEDCOM: see message
  file_fault  // the gazetteer cannot be read, or no memory: see message
};

struct PlacesResult {
  PlacesStatus status = PlacesStatus::all_found;
  std::string message;  // bad_tree, file_fault: why, without a line feed
  std::string body;     // the answer in the format asked for
  // Things the reader should be told besides (a build without PROJ, a
  // position outside the grid's area), each without a line feed.
  std::vector<std::string> warnings;
  PlacesAnswer answer;  // the model the body was written from
};

// Reads the tree `tree_bytes` (a GEDCOM file whole), finds the parish of
// each distinct place in the gazetteer at `request.gazetteer` and writes the
// answer in `request.format` into `body`. Nothing is printed; the tool and
// the web server alike call it.
PlacesResult answer_places(std::string_view tree_bytes,
                           const PlacesRequest& request);
