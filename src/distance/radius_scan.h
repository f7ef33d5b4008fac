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

// A file of at least this many records is scanned in two halves at once:
// the second half on a thread of its own, which keeps what it finds until
// the first half has been handed on. Reading the file is most of a scan,
// and two threads read it faster than one.
constexpr long RADIUS_SPLIT_RECORDS = 65536;

// The most parishes the second half keeps (about 3 MB). When they are
// found, its thread stops and the first thread scans on from there.
constexpr size_t RADIUS_KEPT_MATCHES = 32768;

// Scans the file in file order for the parishes within `radius` km of
// `centre` (the centre itself included, at 0). A read that fails ends the
// scan; the parishes handed on before it stand. `sink` is only ever called
// on the calling thread.
[[nodiscard]] ReadResult scan_radius(GazetteerReader* reader,
                                     const Parish& centre, double radius,
                                     const NearSink& sink);

// The same around a point of the grid in place of a parish.
[[nodiscard]] ReadResult scan_radius_around(GazetteerReader* reader,
                                            GridPoint point, double radius,
                                            const NearSink& sink);
