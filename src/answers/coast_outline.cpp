/*
 * Reads a land outline into closed rings, each with its bounding box, and decides which points lie
 * on land by counting the edges to the east of them. Parsing goes line by line and stops at the
 * first bad one. The test for many probes sorts them by height, then passes once over the rings
 * and flips a probe's mark at each edge crossed; the single-point form goes through the same code.
 * It relies on what parsing ensures: that rings are closed and their boxes fit.
 */
#include "answers/coast_outline.h"

#include <algorithm>
#include <charconv>
#include <string_view>

const char* const COAST_ATTRIBUTION = "Coastline: GSHHG 2.3.7, LGPL";

namespace {

// Reads "x,y" at `at`; false when the pair is not two whole numbers.
bool read_pair(const char*& at, const char* end, CoastPoint* point) {
  // from_chars skips no blanks, so the comma must follow x at once and y the comma. `at` moves
  // only on success.
  auto x = std::from_chars(at, end, point->x);
  if (x.ec != std::errc() || x.ptr == end || *x.ptr != ',') return false;
  auto y = std::from_chars(x.ptr + 1, end, point->y);
  if (y.ec != std::errc()) return false;
  at = y.ptr;
  return true;
}

bool parse_ring(std::string_view line, CoastRing* ring, std::string* why) {
  if (line.size() < 2 || (line[0] != 'L' && line[0] != 'H') || line[1] != ' ') {
    *why = "not a ring (L or H, a space, then x,y pairs)";
    return false;
  }
  ring->hole = line[0] == 'H';
  const char* at = line.data() + 2;
  const char* end = line.data() + line.size();
  while (at < end) {
    CoastPoint point{};
    if (!read_pair(at, end, &point)) {
      *why = "a point that is not x,y in whole metres";
      return false;
    }
    // Points are appended, so the caller must pass a ring that is still empty.
    ring->points.push_back(point);
    while (at < end && *at == ' ') ++at;
  }
  // The size is tested first, so front and back are not read on an empty ring. A triangle needs 4
  // points, as its first corner is repeated; "0,0 1,0 0,0" is closed but encloses nothing.
  if (ring->points.size() < 4 ||
      ring->points.front().x != ring->points.back().x ||
      ring->points.front().y != ring->points.back().y) {
    *why = "a ring that is not closed (at least 4 points, the last the first)";
    return false;
  }
  auto [left, right] = std::minmax_element(
      ring->points.begin(), ring->points.end(),
      [](const CoastPoint& a, const CoastPoint& b) { return a.x < b.x; });
  auto [bottom, top] = std::minmax_element(
      ring->points.begin(), ring->points.end(),
      [](const CoastPoint& a, const CoastPoint& b) { return a.y < b.y; });
  ring->left = static_cast<double>(left->x);
  ring->right = static_cast<double>(right->x);
  ring->bottom = static_cast<double>(bottom->y);
  ring->top = static_cast<double>(top->y);
  return true;
}

}  // namespace

bool parse_coast_outline(const std::string& text, CoastOutline* outline,
                         std::string* error) {
  // Cleared at the start, not on failure: after an error the outline holds the rings read before
  // the bad line.
  outline->rings.clear();
  size_t number = 0;
  // The lines are read where they lie in the text, not copied out.
  for (size_t from = 0; from < text.size();) {
    size_t to = text.find('\n', from);
    // A last line without a newline ends at the text's end; `from` then passes the size and the
    // loop stops.
    if (to == std::string::npos) to = text.size();
    std::string_view line(text.data() + from, to - from);
    from = to + 1;
    // Counted before blank and comment lines are skipped, so the number in an error is that of the
    // line in the text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    CoastRing ring;
    std::string why;
    if (!parse_ring(line, &ring, &why)) {
      *error = "line " + std::to_string(number) + ": " + why;
      return false;
    }
    if (ring.hole && outline->rings.empty()) {
      *error =
          "line " + std::to_string(number) + ": a hole before any land area";
      return false;
    }
    outline->rings.push_back(std::move(ring));
  }
  if (outline->rings.empty()) {
    *error = "no rings";
    return false;
  }
  return true;
}

std::vector<char> on_land(const CoastOutline& outline,
                          const std::vector<CoastProbe>& probes) {
  std::vector<char> inside(probes.size(), 0);
  // The probes by height, so that an edge finds those level with it.
  std::vector<size_t> order(probes.size());
  // Indices are sorted rather than probes, so each result lands at its probe's own place.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return probes[a].y < probes[b].y; });
  auto first_at_or_above = [&](double y) {
    return std::lower_bound(
        order.begin(), order.end(), y,
        [&](size_t i, double level) { return probes[i].y < level; });
  };
  // Must come before the first and last probes are read for the bounds.
  if (probes.empty()) return inside;
  double west = probes[0].x, east = west;
  for (const CoastProbe& q : probes) {
    west = std::min(west, q.x);
    east = std::max(east, q.x);
  }
  double south = probes[order.front()].y, north = probes[order.back()].y;
  for (const CoastRing& ring : outline.rings) {
    // A ring whose box holds no probe counts for none.
    if (ring.right < west || ring.left > east || ring.top < south ||
        ring.bottom > north) {
      continue;
    }
    const std::vector<CoastPoint>& p = ring.points;
    for (size_t i = 1; i < p.size(); ++i) {
      double ay = static_cast<double>(p[i - 1].y);
      double by = static_cast<double>(p[i].y);
      // An edge counts for heights from its lower end up to, but not including, its upper end. At
      // y = 4000, of two edges 0 to 4000 and 4000 to 6000 only the second counts, so a shared
      // corner is not crossed twice. That is why south is compared with <= and north with >. Level
      // edges are skipped, which also avoids dividing by zero.
      if (ay == by || std::max(ay, by) <= south || std::min(ay, by) > north) {
        continue;
      }
      double ax = static_cast<double>(p[i - 1].x);
      double bx = static_cast<double>(p[i].x);
      // The probes that the ray test of on_land counts this edge for: level
      // with it ((ay > y) != (by > y)) and inside the ring's box.
      auto from = first_at_or_above(std::min(ay, by));
      auto to = first_at_or_above(std::max(ay, by));
      for (auto at = from; at != to; ++at) {
        const CoastProbe& q = probes[*at];
        // Skipping probes outside the box changes no result: a closed ring is crossed an even
        // number of times from there.
        if (q.x < ring.left || q.x > ring.right || q.y < ring.bottom ||
            q.y > ring.top) {
          continue;
        }
        // The right side is where the edge meets the probe's height. For an edge from 0,0 to
        // 3000,1000 and y = 250 that is x = 750, so a probe at 500 flips and one at 800 does not.
        if (q.x < ax + (bx - ax) * (q.y - ay) / (by - ay)) {
          // The flips run on across rings and the hole flag is not consulted: a point on an island
          // in a lake flips three times and ends on land.
          inside[*at] = !inside[*at];
        }
      }
    }
  }
  return inside;
}

bool on_land(const CoastOutline& outline, double x, double y) {
  // One probe gives exactly one result, so front is valid here.
  return on_land(outline, std::vector<CoastProbe>{{x, y}}).front() != 0;
}
