// The radius scan: one pass over the whole gazetteer around a centre parish,
// handing every parish within the radius, with its distance, to the caller
// the moment it is found.
#pragma once

#include <cstddef>
#include <functional>

#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/grid_distance.h"
#include "gazetteer/parish.h"

// Gets a parish within the radius and its distance in km; returns false to
// stop the scan after it.
using NearSink = std::function<bool(const Parish&, double distance_km)>;

// A long file is scanned in parts at once, each of at least this many
// records and at most RADIUS_MOST_PARTS of them: the first on the calling
// thread, each later one on a thread of its own, which keeps what it finds
// until the parts before it have been handed on. Reading the file is most
// of a scan, and threads read it faster together than one alone.
constexpr long RADIUS_PART_RECORDS = 32768;
constexpr long RADIUS_MOST_PARTS = 4;

// The most parishes a later part keeps (about 3 MB). When they are found,
// its thread stops, and the calling thread scans the rest of that part.
constexpr size_t RADIUS_KEPT_MATCHES = 32768;

// Scans the file in file order for the parishes within `radius` km of
// `centre` (the centre itself included, at 0). A read that fails ends the
// scan; the parishes handed on before it stand. `sink` is only ever called
// on the calling thread.
[[nodiscard]] ReadResult scan_radius(GazetteerReader* reader,
                                     const Parish& centre, double radius,
                                     const NearSink& sink);

// The same in at most `most_parts` parts (scan_radius takes one for each
// processor, up to RADIUS_MOST_PARTS).
[[nodiscard]] ReadResult scan_radius_in_parts(GazetteerReader* reader,
                                              const Parish& centre,
                                              double radius, int most_parts,
                                              const NearSink& sink);

// The same around a point of the grid in place of a parish.
[[nodiscard]] ReadResult scan_radius_around(GazetteerReader* reader,
                                            GridPoint point, double radius,
                                            const NearSink& sink);
