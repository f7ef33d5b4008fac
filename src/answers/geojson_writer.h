// The GeoJSON form of an answer (RFC 7946), for GIS programs: a
// FeatureCollection of one Point feature per listed parish at its longitude
// and latitude, the centre marked; and the same features as a GeoJSON text
// sequence (RFC 8142), which GIS programs read as a stream.
#pragma once

#include <cstdio>
#include <string>

#include "answers/answer.h"

// Each feature has the parish's record number as its id (1 for the first
// record of the gazetteer) and as properties the parish's record fields,
// "centre" (true for the centre only) and, in an answer measured from a
// centre or a position, its distance and the unit, and in a near the radius
// too; with a list of names, first the name it matched as "query" and every
// name that found it as "queries". A record is one feature, whatever rows
// list it (a parish that two names found, a distance from a parish to
// itself), so that the ids stay unique: at its first row. A parish
// without a grid position has a null geometry. The centre gets a feature of
// its own only when it is not one of the rows. The collection's members
// (command, query, the position measured from, unit, radius) are on the
// first line, then each feature on a line of its own, written as it is
// made, and last the bbox of the features that have a position. An answer
// without longitude and latitude (Answer::lon_lat_missing) has only null
// geometries, no bbox, and a member "note" that says why.
void write_answer_geojson(const Answer& answer, std::FILE* out);

// The features alone, each as a text of its own: the record separator
// (0x1E), the feature, a line feed.
void write_answer_geojsonseq(const Answer& answer, std::FILE* out);

// The same as one text.
std::string answer_geojson(const Answer& answer);
std::string answer_geojsonseq(const Answer& answer);
