// The JSON forms of a tree's places: the whole answer as one JSON object
// for other programs, and the parishes found as GeoJSON (RFC 7946) and as a
// GeoJSON text sequence (RFC 8142) for GIS programs.
#pragma once

#include <string>

#include "tree_answers/places_answer.h"

// An object with "command": "places", the tree, the title, the unit, the
// events, a "summary" of the outcomes and "places", one object a line per
// distinct place: its text, events, outcome, match, "parish" (its record
// fields, lat and lon; null without one parish), "map" (the file's own
// lat, lon and the distance from the parish; null without a MAP),
// "candidates" and "suggestions" (the parishes' record fields).
std::string places_json(const PlacesAnswer& answer);

// A FeatureCollection with one Point feature per parish found (outcome
// found or differs), however many place texts name it, in the order first
// named: id the parish's record number (unique), properties its record
// fields, "places" (the texts that named it), "place_events" (the events
// of each) and "events" (their sum). Without longitude and latitude every
// geometry is null and a member "note" says why.
std::string places_geojson(const PlacesAnswer& answer);

// The same features, each as the record separator (0x1E), the feature and
// a line feed.
std::string places_geojsonseq(const PlacesAnswer& answer);
