// The radius scan: one pass over the whole gazetteer around a centre parish,
// handing every parish within the radius, with its distance, to the caller
// the moment it is found.
#pragma once

#include <functional>

#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/grid_distance.h"
#include "gazetteer/parish.h"

// Gets a parish within the radius and its distance in km; returns false to
// stop the scan after it.
using NearSink = std::function<bool(const Parish&, double distance_km)>;

// Scans the file in file order for the parishes within `radius` km of
// `centre` (the centre itself included, at 0). A read that fails ends the
// scan; the parishes handed on before it stand. `check`, when given, sees
// each parish within the radius before the sink does, and each record
// whose coordinate the scan finds without digits.
[[nodiscard]] ReadResult scan_radius(GazetteerReader* reader,
                                     const Parish& centre, double radius,
                                     const NearSink& sink,
                                     const RecordCheck& check = {});

// The same around a point of the grid in place of a parish.
[[nodiscard]] ReadResult scan_radius_around(GazetteerReader* reader,
                                            GridPoint point, double radius,
                                            const NearSink& sink,
                                            const RecordCheck& check = {});
