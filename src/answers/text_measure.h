// How much room a line of text takes on a map, estimated from the widths of
// sans-serif letters (generous, so that a label drawn by any renderer stays
// within its box). Placement and the tests of placement both use it.
#pragma once

#include <string>

#include "answers/map_box.h"

enum class TextAnchor { start, middle, end };

// The width of `text` (UTF-8) at font size `size`, in bold or not.
double text_width(const std::string& text, double size, bool bold = false);

// The box of `text` drawn at font size `size` with its baseline at `y` and
// its anchor at `x`: from above the capitals to below the descenders.
MapBox text_box(double x, double y, double size, TextAnchor anchor,
                const std::string& text, bool bold = false);

// "start", "middle" or "end", as text-anchor writes it.
const char* anchor_name(TextAnchor anchor);
