// A family tree written back as it was read, byte for byte, with a MAP and
// its LATI and LONG added under the places that are given a position, so
// that a genealogy program's own maps can show them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "gedcom/gedcom_file.h"

// A place's position, in degrees: north and east positive.
struct GedcomPosition {
  double latitude = 0;
  double longitude = 0;
};

// The position to write under file.places[index], or none.
using GedcomPositionOf = std::function<std::optional<GedcomPosition>(size_t)>;

// What the write-back did.
struct GedcomWrite {
  GedcomStatus status = GedcomStatus::ok;
  std::string message;
  size_t added = 0;  // the places that were given a MAP
};

// Writes into `out` the bytes `original`, which `read_gedcom` (or
// `read_gedcom_places`) read as `file`, with under each place that
// `position_of` gives a position and that has no MAP the lines "MAP",
// "LATI N51.3452", "LONG W2.3156" (four decimals) one and two levels below
// its PLAC, after its last line, in the file's own character set and with
// the line end of the line before them. Every other byte is written as it
// was. The places are read again as they are written, so `file.places`
// may be empty; `position_of` is asked in their reading order, by the
// index they have there. A place too deep for two more levels, or given a
// position off the globe, is left as it is.
GedcomWrite write_gedcom_positions(std::string_view original,
                                   const GedcomFile& file,
                                   const GedcomPositionOf& position_of,
                                   std::string* out);

// The same, written to `out` as it is made, so that no copy of the whole
// file is held; what is written when the status is not ok is to be
// thrown away. A failed write shows in `out`'s error indicator.
GedcomWrite write_gedcom_positions(std::string_view original,
                                   const GedcomFile& file,
                                   const GedcomPositionOf& position_of,
                                   std::FILE* out);
