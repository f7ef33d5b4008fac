// Where the names of a map's dots go: each tried at eight places around its
// dot, in the order of the requests (the most wanted first), kept inside the
// map and clear of the labels placed before, of the fixed obstacles (grid
// numbers, marks) and of every dot.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "answers/dot_index.h"
#include "answers/map_box.h"
#include "answers/text_measure.h"

struct LabelRequest {
  double x = 0, y = 0;  // the dot's centre
  double dot = 0;       // the dot's radius (or the mark's half size)
  std::string text;
  double size = 0;     // font size
  bool force = false;  // placed even where it fits nowhere (the centre)
  bool bold = false;
};

struct PlacedLabel {
  size_t request = 0;   // index into the requests
  double x = 0, y = 0;  // the anchor point and the baseline of the text
  TextAnchor anchor = TextAnchor::start;
  MapBox box;
};

struct LabelArea {
  MapBox frame;                   // labels stay inside it
  std::vector<MapBox> obstacles;  // never covered
  DotIndex dots;                  // every dot, never covered
  double halo = 0;                // room kept round every label
  size_t limit = 0;               // at most this many labels
  // Where the wanted labels crowd (the centre of a near answer): of the
  // clear places round a dot, the one that faces most away from it is
  // taken, leaving room there for the names that come next.
  bool has_crowd = false;
  double crowd_x = 0, crowd_y = 0;
};

// Places the requests in order, each at one of its eight places that is
// clear (the first, or the one facing away from the crowd), or not at all; a
// request with `force` (the centre, placed first) is placed in any case: at the
// first clear place, else the first clear of the obstacles (over dots and
// names), else the first moved inside the map. The cost is about one test of
// the boxes near each place; after 50,000 requests in a row without a place
// the rest are not tried.
std::vector<PlacedLabel> place_labels(const std::vector<LabelRequest>& requests,
                                      const LabelArea& area);

// The same for `count` requests made one at a time by `request` (given the
// index), only as far as they are tried: a map of a million dots holds no
// million names while it places a few hundred.
std::vector<PlacedLabel> place_labels(
    size_t count, const std::function<LabelRequest(size_t)>& request,
    const LabelArea& area);
