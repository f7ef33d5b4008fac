// The GeoJSON form of an answer (RFC 7946), for GIS programs: a
// FeatureCollection of one Point feature per listed parish at its longitude
// and latitude, the centre marked, radius and unit as members of the
// collection.
#pragma once

#include <cstdio>
#include <string>

#include "answers/answer.h"

// Each feature's properties are the parish's record fields, its distance in
// the answer's unit where it has one, and "centre" (true for the centre
// only). A parish without a grid position has a null geometry. The centre
// gets a feature of its own only when it is not one of the rows. The
// collection's members are on the first line, then each feature on a line
// of its own, written as it is made.
void write_answer_geojson(const Answer& answer, std::FILE* out);

// The same as one text.
std::string answer_geojson(const Answer& answer);
