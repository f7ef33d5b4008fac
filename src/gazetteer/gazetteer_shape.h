// A cheap look at a gazetteer before it is queried: a file that is not a
// whole number of 67-byte records ending in CR LF (LF line ends, a torn
// copy, another file named by mistake) would give answers cut from the
// wrong places, so it is refused before any search.
#pragma once

#include <string>

#include "gazetteer/gazetteer_reader.h"

enum class ShapeFault {
  none,
  empty,        // no record at all
  torn,         // a size that is not a whole number of records
  no_line_end,  // the first or the last record does not end in CR LF
  unreadable,   // a read failed
};

struct GazetteerShape {
  ShapeFault fault = ShapeFault::none;
  // What is wrong, naming the file as `label`, with how to learn more;
  // empty when nothing is.
  std::string message;
};

// Looks at the size of the open gazetteer and at its first and last
// records: two reads, whatever the file's size.
GazetteerShape gazetteer_shape(GazetteerReader* reader,
                               const std::string& label);
