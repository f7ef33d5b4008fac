// The places of a family tree answered: every distinct place text of the
// tree's events, the parish it names (or why none), its position, and the
// answer written in one of the formats, the tree given back with positions
// included.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "answers/answer.h"
#include "distance/units.h"
#include "gazetteer/parish.h"
#include "places/place_match.h"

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

// One distinct place text of the tree, and what was found for it.
struct PlaceAnswer {
  std::string text;   // the PLAC value as the file gives it, in UTF-8
  size_t events = 0;  // the events that name it
  // What the matcher found; outcome differs where the file's MAP lies
  // more than DIFFERS_KM from the parish found.
  PlaceMatch match;
  LonLat position;  // the parish's, where PROJ gives it
  // The file's own MAP under the first PLAC of this text that has one, and
  // its distance from the parish found (has_map_distance) in km.
  bool has_map = false;
  double map_latitude = 0;
  double map_longitude = 0;
  bool has_map_distance = false;
  double map_distance_km = 0;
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

// Every outcome, in the order summaries count them.
extern const PlaceOutcome PLACE_OUTCOMES[6];

// The distinct places of that outcome.
size_t places_with(const PlacesAnswer& answer, PlaceOutcome outcome);

// The distinct places whose parish was found (outcome found or differs).
size_t places_found(const PlacesAnswer& answer);

// "46 places of TREE.ged, 39 found": the map's title, and the summary's
// start.
std::string places_title(const PlacesAnswer& answer);

struct PlacesRequest {
  std::string gazetteer;  // the path of parish.dat
  // The county table (chapman-codes.tsv) and the place-name table
  // (place-names.tsv), found by the caller beside the gazetteer or in the
  // installed data folder.
  std::string county_table;
  std::string name_table;
  // A matcher already built from those three (a server answering many
  // trees keeps one); null to build one for this answer.
  const PlaceMatcher* matcher = nullptr;
  std::string tree_name;  // the tree as named in titles ("TREE.ged")
  PlacesFormat format = PlacesFormat::text;
  Unit unit = Unit::miles;
  // The svg map's title (empty for its own) and what it draws besides: the
  // caller finds them (map_files' find_map_sources).
  MapSources map;
  // svg: called with the map, its dots in place, before it is drawn, to add
  // the county areas and colours that the caller's gazetteer gives (the
  // tool works them out, a server keeps them); a warning it adds to the
  // map's is the answer's. Null: the map colours its own dots.
  std::function<void(Answer* map)> add_map_areas;
  // gedcom: when given, the tree is written to this stream as it is made
  // (a large tree is then never held twice) and `body` stays empty.
  std::FILE* out = nullptr;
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
