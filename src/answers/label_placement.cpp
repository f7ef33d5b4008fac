#include "answers/label_placement.h"

#include <algorithm>
#include <cmath>

#include "answers/box_index.h"

namespace {

// After this many requests in a row without a place the map is full: the
// rest, farther still, are not tried.
constexpr size_t MAX_MISSED = 50000;

struct Candidate {
  double x, y;
  TextAnchor anchor;
};

// The eight places round a dot, in the order a reader looks for a name:
// right, upper right, lower right, left, upper left, lower left, above,
// below.
std::vector<Candidate> candidates(const LabelRequest& r) {
  double gap = r.dot + r.size * 0.25;
  double middle = r.y + r.size * 0.3;  // baseline of a text centred on y
  double above = r.y - gap * 0.7;
  double below = r.y + gap * 0.7 + r.size * 0.8;
  return {
      {r.x + gap, middle, TextAnchor::start},
      {r.x + gap * 0.7, above, TextAnchor::start},
      {r.x + gap * 0.7, below, TextAnchor::start},
      {r.x - gap, middle, TextAnchor::end},
      {r.x - gap * 0.7, above, TextAnchor::end},
      {r.x - gap * 0.7, below, TextAnchor::end},
      {r.x, r.y - gap - r.size * 0.25, TextAnchor::middle},
      {r.x, r.y + gap + r.size * 0.8, TextAnchor::middle},
  };
}

MapBox grown(const MapBox& b, double by) {
  return {b.left - by, b.top - by, b.right + by, b.bottom + by};
}

// `box` moved the least that puts it inside `frame` (where it is smaller).
MapBox moved_inside(MapBox box, const MapBox& frame, double* dx, double* dy) {
  *dx = 0;
  *dy = 0;
  if (box.right > frame.right) *dx = frame.right - box.right;
  if (box.left + *dx < frame.left) *dx = frame.left - box.left;
  if (box.bottom > frame.bottom) *dy = frame.bottom - box.bottom;
  if (box.top + *dy < frame.top) *dy = frame.top - box.top;
  box.left += *dx;
  box.right += *dx;
  box.top += *dy;
  box.bottom += *dy;
  return box;
}

}  // namespace

std::vector<PlacedLabel> place_labels(const std::vector<LabelRequest>& requests,
                                      const LabelArea& area) {
  return place_labels(
      requests.size(), [&](size_t i) { return requests[i]; }, area);
}

std::vector<PlacedLabel> place_labels(
    size_t count, const std::function<LabelRequest(size_t)>& request,
    const LabelArea& area) {
  double typical = 1;
  if (count > 0) typical = request(0).size * 4;
  BoxIndex labels(typical);   // labels placed, with their halo
  BoxIndex blocked(typical);  // obstacles
  for (const MapBox& b : area.obstacles) blocked.add(b);

  std::vector<PlacedLabel> placed;
  size_t missed = 0;  // requests in a row that found no place
  for (size_t i = 0;
       i < count && placed.size() < area.limit && missed < MAX_MISSED; ++i) {
    const LabelRequest r = request(i);
    MapBox own{r.x - r.dot, r.y - r.dot, r.x + r.dot, r.y + r.dot};
    if (!r.force && labels.overlaps(own)) continue;
    bool found = false;
    double best_away = 0;
    PlacedLabel best;
    for (const Candidate& c : candidates(r)) {
      MapBox box = grown(text_box(c.x, c.y, r.size, c.anchor, r.text, r.bold),
                         area.halo);
      if (!box.inside(area.frame) || box.overlaps(own) ||
          labels.overlaps(box) || blocked.overlaps(box) ||
          area.dots.overlaps(box)) {
        continue;
      }
      double away = 0;
      if (area.has_crowd) {
        // The cosine between the way to the label and the way from the crowd.
        double lx = (box.left + box.right) / 2 - r.x;
        double ly = (box.top + box.bottom) / 2 - r.y;
        double fx = r.x - area.crowd_x, fy = r.y - area.crowd_y;
        double norm = std::hypot(lx, ly) * std::hypot(fx, fy);
        away = norm > 0 ? (lx * fx + ly * fy) / norm : 0;
      }
      if (!found || away > best_away + 1e-9) {
        best = {i, c.x, c.y, c.anchor, box};
        best_away = away;
        found = true;
        if (!area.has_crowd) break;
      }
    }
    if (!found && r.force) {
      // Nowhere clear, as among the dots of a whole country: the first place
      // clear of what must stay readable (the obstacles, such as county
      // codes), over dots and names if need be.
      for (const Candidate& c : candidates(r)) {
        MapBox box = grown(text_box(c.x, c.y, r.size, c.anchor, r.text, r.bold),
                           area.halo);
        if (box.inside(area.frame) && !box.overlaps(own) &&
            !blocked.overlaps(box)) {
          best = {i, c.x, c.y, c.anchor, box};
          found = true;
          break;
        }
      }
    }
    if (!found && r.force) {
      // Not even that: the first place, moved inside the map.
      Candidate c = candidates(r).front();
      MapBox box = grown(text_box(c.x, c.y, r.size, c.anchor, r.text, r.bold),
                         area.halo);
      double dx = 0, dy = 0;
      box = moved_inside(box, area.frame, &dx, &dy);
      best = {i, c.x + dx, c.y + dy, c.anchor, box};
      found = true;
    }
    if (!found) {
      ++missed;
      continue;
    }
    missed = 0;
    labels.add(best.box);
    placed.push_back(best);
  }
  return placed;
}
