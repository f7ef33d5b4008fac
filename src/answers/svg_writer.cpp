#include "answers/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <numbers>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "answers/county_colours.h"
#include "answers/label_placement.h"
#include "answers/map_texts.h"
#include "answers/text_measure.h"
#include "base/number_format.h"
#include "gazetteer/map_reference.h"
#include "texts/utf8_text.h"

namespace {

// Sizes in screen pixels; the drawing's user units are km, and a pixel is
// `Svg::px` of them.
constexpr double FRAME_WIDTH_PX = 1000;
constexpr double FRAME_HEIGHT_PX = 1300;  // at most, for a tall map
constexpr double MIN_SPAN_KM = 10;
constexpr double TITLE_PX = 17;
constexpr double LABEL_PX = 11;
constexpr double CENTRE_LABEL_PX = 13;
constexpr double GRID_PX = 9;
constexpr double NOTE_PX = 10;
constexpr double LEGEND_PX = 11;
constexpr double HALO_PX = 1.6;
constexpr double DOT_MAX_PX = 2.5;
constexpr double DOT_MIN_PX = 0.35;
constexpr double DOT_SHARE = 0.03;     // of the frame that the dots may cover
constexpr double PX_PER_LABEL = 5000;  // of frame area, at most one label

constexpr const char* SEA = "#cfe2ef";
constexpr const char* LAND = "#f2efe4";
constexpr const char* INK = "#202020";
constexpr const char* GRID_LINE = "#b8c4cc";
constexpr const char* GRID_TEXT = "#5a6a78";
constexpr const char* CENTRE_MARK = "#c01818";
constexpr const char* RADIUS = "#2050a0";

// A number for an attribute: at most `decimals` decimals, no trailing zeros;
// 0 for a value that is not finite, which has no place on a map.
void put_number(std::string* out, double value, int decimals = 3) {
  if (!std::isfinite(value)) {
    out->push_back('0');
    return;
  }
  out->append(trimmed_number(value, decimals).text());
}

std::string num(double value, int decimals = 3) {
  std::string out;
  put_number(&out, value, decimals);
  return out;
}

// The smallest of 1, 2 and 5 times a power of ten that is at least `limit`.
double round_above(double limit) {
  double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= limit) return m * power;
  }
  return 10 * power;
}

// The largest of 1, 2 and 5 times a power of ten that is at most `limit`.
double round_below(double limit) {
  double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (double m : {5.0, 2.0}) {
    if (m * power <= limit) return m * power;
  }
  return power;
}

// A parish's dot in drawing units: the centre of its km square.
double dot_x(const Parish& p) { return p.grid_x + 0.5; }
double dot_y(const Parish& p) { return -(p.grid_y + 0.5); }

// The parish's record number as an attribute, so that a page showing the
// map can tell which parish a dot or a label stands for even where two share
// a square or a name; nothing for a parish that was not read from a file.
std::string record_attribute(const Parish& p) {
  if (p.record <= 0) return "";
  return " data-record=\"" + std::to_string(p.record) + "\"";
}

// The parishes that the map draws as dots: every one with a grid position,
// or, in a view asked for, those in its frame (with room for half a dot
// round it).
struct DotArea {
  bool everywhere = true;
  MapBox box;

  bool holds(const Parish& p) const {
    if (!p.grid_known) return false;
    if (everywhere) return true;
    double x = dot_x(p), y = dot_y(p);
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
  }
};

// Calls `visit(row)` for every row in list order whose parish `area` holds.
// The map keeps no list of its dots: a whole country's has a million, and
// the rows already hold them.
template <typename Visit>
void each_dot(const Answer& answer, const DotArea& area, Visit visit) {
  for (const AnswerRow& row : answer.rows) {
    if (area.holds(row.parish)) visit(row);
  }
}

// True when the land is drawn: the outline is on the national grid only.
bool draws_land(const Answer& answer) {
  return answer.map.national_grid && answer.map.coast != nullptr;
}

// Points of the radius circle round (cx, cy) that lie on land, handed to
// `take`: a reader looks for the circle where parishes could be, so the
// frame holds it there even where the parishes listed lie far inside it.
// Tested every few degrees, and only where `box` does not hold them yet.
template <typename Take>
void circle_over_land(const Answer& answer, double cx, double cy,
                      const MapBox& box, Take take) {
  constexpr int STEPS = 180;
  std::vector<std::pair<double, double>> points;
  std::vector<CoastProbe> probes;
  for (int i = 0; i < STEPS; ++i) {
    double angle = 2 * std::numbers::pi * i / STEPS;
    double x = cx + answer.radius_km * std::cos(angle);
    double y = cy + answer.radius_km * std::sin(angle);
    if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) {
      continue;
    }
    points.push_back({x, y});
    probes.push_back({x * 1000, -y * 1000});
  }
  // One pass over the coast for all of them: a whole mainland's edges for
  // each point took as long as drawing the map.
  std::vector<char> land = on_land(*answer.map.coast, probes);
  for (size_t i = 0; i < points.size(); ++i) {
    if (land[i]) take(points[i].first, points[i].second);
  }
}

// Where distances are measured from, in drawing units: the centre parish's
// dot, or the position of near --at; false when there is neither.
bool measured_from(const Answer& answer, double* x, double* y) {
  if (answer.has_reference) {
    *x = answer.reference.point.x_km;
    *y = -answer.reference.point.y_km;
    return true;
  }
  if (!answer.has_centre || !answer.centre.grid_known) return false;
  *x = dot_x(answer.centre);
  *y = dot_y(answer.centre);
  return true;
}

// Whether the map draws the circle of a near answer's radius, and frames
// the map by it: a radius that is not a distance above 0 has none.
bool has_circle(const Answer& answer) {
  return answer.kind == AnswerKind::near && answer.radius_km > 0 &&
         std::isfinite(answer.radius_km);
}

// The part of the grid that the map shows by itself, in drawing units: the
// found parishes (and the centre, and the circle where it crosses land)
// with a margin, within the circle's box for a near answer, and not too
// narrow or too flat to read.
MapBox map_frame(const Answer& answer, size_t dot_count) {
  double cx = 0, cy = 0;
  bool centred = measured_from(answer, &cx, &cy);
  if (dot_count == 0 && !centred) return {0, -MIN_SPAN_KM, MIN_SPAN_KM, 0};
  MapBox box{1e18, 1e18, -1e18, -1e18};
  auto take = [&](double x, double y) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.top = std::min(box.top, y);
    box.bottom = std::max(box.bottom, y);
  };
  each_dot(answer, DotArea{}, [&](const AnswerRow& row) {
    take(dot_x(row.parish), dot_y(row.parish));
  });
  if (centred) take(cx, cy);
  // The cells outlined are shown whole.
  for (const MapArea& cell : answer.map.cells) {
    for (const MapRing& ring : cell.rings) {
      for (const MapPoint& q : ring.points) take(q.x, -q.y);
    }
  }
  if (has_circle(answer) && centred && draws_land(answer)) {
    circle_over_land(answer, cx, cy, box, take);
  }
  double span = std::max({box.width(), box.height(), MIN_SPAN_KM});
  double margin = span * 0.05 + 1;
  box = {box.left - margin, box.top - margin, box.right + margin,
         box.bottom + margin};
  if (has_circle(answer) && centred) {
    double r = answer.radius_km + margin;
    box = {std::max(box.left, cx - r), std::max(box.top, cy - r),
           std::min(box.right, cx + r), std::min(box.bottom, cy + r)};
  }
  // At least MIN_SPAN_KM each way, and neither side under half the other.
  double want_w = std::max({box.width(), MIN_SPAN_KM, box.height() * 0.5});
  double want_h = std::max({box.height(), MIN_SPAN_KM, box.width() * 0.4});
  double grow_x = (want_w - box.width()) / 2;
  double grow_y = (want_h - box.height()) / 2;
  return {box.left - grow_x, box.top - grow_y, box.right + grow_x,
          box.bottom + grow_y};
}

// Bytes gathered before they go to the file, when there is one.
constexpr size_t WRITE_CHUNK = 1 << 16;

struct Svg {
  std::string out;
  MapBox frame;
  double px = 1;              // drawing units per screen pixel
  std::FILE* file = nullptr;  // written as drawn, else `out` is the whole map

  // Writes what is drawn so far to the file once it makes a chunk, or with
  // `all` whatever there is, so that a large map is never held whole.
  void flush(bool all = false) {
    if (file == nullptr || (!all && out.size() < WRITE_CHUNK)) return;
    std::fwrite(out.data(), 1, out.size(), file);
    out.clear();
  }

  void text(double x, double y, const std::string& content, const char* cls,
            double size_px, TextAnchor anchor = TextAnchor::start,
            const char* extra = "") {
    out += "<text class=\"";
    out += cls;
    // Laid out in pixels and scaled to the map's km, so that a renderer
    // shapes the letters at a sensible size however small a km is.
    out += "\" transform=\"scale(";
    put_number(&out, px, 7);
    out += ")\" x=\"";
    put_number(&out, x / px, 2);
    out += "\" y=\"";
    put_number(&out, y / px, 2);
    out += "\" font-size=\"";
    put_number(&out, size_px, 2);
    out += "\" text-anchor=\"";
    out += anchor_name(anchor);
    out += "\"";
    out += extra;
    out += ">" + xml_escaped(content) + "</text>\n";
  }
};

struct Point {
  double x, y;
};

// The part of the ring `in` inside `box`, by polygon clipping against one
// edge of the box at a time: where the ring leaves the box it runs along the
// box's edge, which is enough for a fill that is clipped anyway.
std::vector<Point> clipped(std::vector<Point> in, const MapBox& box) {
  auto clip = [&](auto inside, auto cross) {
    std::vector<Point> out;
    if (in.empty()) return out;
    out.reserve(in.size());
    Point prev = in.back();
    for (const Point& at : in) {
      if (inside(at)) {
        if (!inside(prev)) out.push_back(cross(prev, at));
        out.push_back(at);
      } else if (inside(prev)) {
        out.push_back(cross(prev, at));
      }
      prev = at;
    }
    in = std::move(out);
    return in;
  };
  auto at_x = [](Point a, Point b, double x) {
    return Point{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
  };
  auto at_y = [](Point a, Point b, double y) {
    return Point{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
  };
  clip([&](Point q) { return q.x >= box.left; },
       [&](Point a, Point b) { return at_x(a, b, box.left); });
  clip([&](Point q) { return q.x <= box.right; },
       [&](Point a, Point b) { return at_x(a, b, box.right); });
  clip([&](Point q) { return q.y >= box.top; },
       [&](Point a, Point b) { return at_y(a, b, box.top); });
  clip([&](Point q) { return q.y <= box.bottom; },
       [&](Point a, Point b) { return at_y(a, b, box.bottom); });
  return in;
}

// The points of a ring, closing point left out (Z draws it), without those
// closer than `tolerance` to the one before: a pixel holds no more.
void thin_ring(const std::vector<Point>& ring, double tolerance,
               std::vector<Point>* points) {
  points->clear();
  for (size_t i = 0; i + 1 < ring.size(); ++i) {
    const Point& q = ring[i];
    if (!points->empty() && std::fabs(q.x - points->back().x) < tolerance &&
        std::fabs(q.y - points->back().y) < tolerance) {
      continue;
    }
    points->push_back(q);
  }
}

// "M x y x y ... Z" for a path's d; nothing for fewer than 3 points.
void put_ring(std::string* out, const std::vector<Point>& points) {
  if (points.size() < 3) return;
  for (size_t i = 0; i < points.size(); ++i) {
    *out += i == 0 ? "M" : " ";
    put_number(out, points[i].x, 2);
    *out += ' ';
    put_number(out, points[i].y, 2);
  }
  *out += "Z";
}

// The sea, the whole frame, under the land. It stays where it is while a
// page moves the view over it.
void draw_sea(Svg* svg) {
  const MapBox& f = svg->frame;
  svg->out += "<rect class=\"sea\" x=\"" + num(f.left) + "\" y=\"" +
              num(f.top) + "\" width=\"" + num(f.width()) + "\" height=\"" +
              num(f.height()) + "\" fill=\"" + SEA + "\"/>\n";
}

// The land of the outline inside the frame, under everything else: rings
// whose box misses the frame are left out, the others are cut to the frame,
// and points closer than half a pixel to the one before are dropped. Filled
// only, never stroked, so the straight edges where the outline was cut off
// show no coast.
void draw_land(Svg* svg, const CoastOutline& coast) {
  const MapBox& f = svg->frame;
  double tolerance = svg->px * 0.5;
  MapBox cut{f.left - 4 * svg->px, f.top - 4 * svg->px, f.right + 4 * svg->px,
             f.bottom + 4 * svg->px};
  // The frame in grid metres, north up.
  double left = cut.left * 1000, right = cut.right * 1000;
  double south = -cut.bottom * 1000, north = -cut.top * 1000;
  svg->out += "<path class=\"land\" fill=\"";
  svg->out += LAND;
  svg->out +=
      "\" fill-rule=\"evenodd\" stroke=\"none\" "
      "clip-path=\"url(#velmoran-frame)\" d=\"";
  std::vector<Point> ring_points, points;
  for (const CoastRing& ring : coast.rings) {
    if (ring.right < left || ring.left > right || ring.top < south ||
        ring.bottom > north) {
      continue;
    }
    ring_points.clear();
    for (const CoastPoint& q : ring.points) {
      ring_points.push_back(
          {static_cast<double>(q.x) / 1000, -static_cast<double>(q.y) / 1000});
    }
    thin_ring(ring_points, tolerance, &points);
    bool inside = ring.left >= left && ring.right <= right &&
                  ring.bottom >= south && ring.top <= north;
    if (!inside) points = clipped(std::move(points), cut);
    put_ring(&svg->out, points);
    svg->flush();
  }
  svg->out += "\"/>\n";
}

// True when some of `area` may lie in the frame.
bool meets_frame(const MapArea& area, const MapBox& frame) {
  MapBox box = map_area_box(area);
  return box.left <= frame.right && box.right >= frame.left &&
         box.top <= frame.bottom && box.bottom >= frame.top;
}

// An area's rings as one path's d, in drawing units, each ring thinned to
// the pixel; the frame's clip cuts it.
void put_area(std::string* out, const MapArea& area, double tolerance) {
  std::vector<Point> ring_points, points;
  for (const MapRing& ring : area.rings) {
    ring_points.clear();
    for (const MapPoint& q : ring.points) ring_points.push_back({q.x, -q.y});
    thin_ring(ring_points, tolerance, &points);
    put_ring(out, points);
  }
}

// The colour of `county` among `colours`, the first of the palette for one
// it does not hold.
size_t colour_of(const std::map<std::string, size_t>& colours,
                 const std::string& county) {
  auto found = colours.find(county);
  return found == colours.end() ? 0 : found->second % PALETTE_SIZE;
}

// The borders between counties' cells, as one path over their fills.
void draw_county_borders(Svg* svg, const Answer& answer) {
  double p = svg->px;
  svg->out +=
      "<path class=\"county-borders\" fill=\"none\" stroke=\"#5c5c5c\" "
      "stroke-width=\"" +
      num(0.8 * p) + "\" stroke-linejoin=\"round\" d=\"";
  const MapBox& f = svg->frame;
  for (const MapLine& line : answer.map.county_borders) {
    if (line.points.size() < 2) continue;
    MapBox box{line.points[0].x, -line.points[0].y, line.points[0].x,
               -line.points[0].y};
    for (const MapPoint& q : line.points) {
      box.left = std::min(box.left, q.x);
      box.right = std::max(box.right, q.x);
      box.top = std::min(box.top, -q.y);
      box.bottom = std::max(box.bottom, -q.y);
    }
    // The frame's clip cuts the rest.
    if (box.left > f.right || box.right < f.left || box.top > f.bottom ||
        box.bottom < f.top) {
      continue;
    }
    for (size_t i = 0; i < line.points.size(); ++i) {
      svg->out += i == 0 ? "M" : " ";
      put_number(&svg->out, line.points[i].x, 2);
      svg->out += ' ';
      put_number(&svg->out, -line.points[i].y, 2);
    }
  }
  svg->out += "\"/>\n";
}

// Each county's land, a light tint of its colour, with its outline drawn:
// where two counties meet, that is the border between them. Areas made of
// their cells are filled alone, and the borders drawn over them.
void draw_county_areas(Svg* svg, const Answer& answer,
                       const std::map<std::string, size_t>& colours) {
  double p = svg->px;
  svg->out +=
      "<g class=\"county-areas\" fill-opacity=\"0.28\" "
      "fill-rule=\"evenodd\" ";
  if (answer.map.areas_of_cells) {
    svg->out += "stroke=\"none\">\n";
  } else {
    svg->out += "stroke=\"#5c5c5c\" stroke-width=\"" + num(0.8 * p) +
                "\" stroke-linejoin=\"round\">\n";
  }
  for (const MapArea& area : answer.map.county_areas) {
    if (!meets_frame(area, svg->frame)) continue;
    svg->out += "<path class=\"county-area\" data-county=\"" +
                xml_escaped(area.county) + "\" fill=\"" +
                COUNTY_PALETTE[colour_of(colours, area.county)] + "\" d=\"";
    put_area(&svg->out, area, p * 0.5);
    svg->out += "\"/>\n";
    svg->flush();
  }
  svg->out += "</g>\n";
  if (answer.map.areas_of_cells) draw_county_borders(svg, answer);
}

// The cells of a neighbours answer outlined, the centre's more heavily.
void draw_cells(Svg* svg, const Answer& answer) {
  if (answer.map.cells.empty()) return;
  double p = svg->px;
  svg->out +=
      "<g class=\"cells\" fill=\"none\" stroke=\"#1f3f6f\" "
      "stroke-linejoin=\"round\">\n";
  for (const MapArea& cell : answer.map.cells) {
    bool centre = answer.has_centre && cell.record == answer.centre.record;
    svg->out += std::string("<path class=\"") +
                (centre ? "cell centre-cell" : "cell") + "\"";
    if (cell.record > 0) {
      svg->out += " data-record=\"" + std::to_string(cell.record) + "\"";
    }
    svg->out += " stroke-width=\"" + num((centre ? 2.2 : 1.1) * p) + "\" d=\"";
    put_area(&svg->out, cell, p * 0.5);
    svg->out += "\"/>\n";
  }
  svg->out += "</g>\n";
}

struct GridLabel {
  double x, y;
  std::string text;
  TextAnchor anchor;
  double size_px;
};

// The grid lines, and their numbers inside the frame's bottom and left
// edges: on the national grid with the letters of the 100-km square ("ST
// 70"), or at 100 km apart or more the letters in the middle of each
// square; on another grid in plain kilometres.
std::vector<GridLabel> draw_grid(Svg* svg, bool national) {
  const MapBox& f = svg->frame;
  double span = std::max(f.width(), f.height());
  double step = std::max(1.0, round_above(span / 8));
  bool squares = national && step >= 100;
  if (national) step = std::min(step, 100.0);
  svg->out += "<g class=\"grid\" stroke=\"";
  svg->out += GRID_LINE;
  svg->out += "\" stroke-width=\"" + num(svg->px * 0.8) + "\">\n";
  auto lines = [&](double from, double to) {
    std::vector<double> at;
    for (double v = std::ceil(from / step) * step; v <= to; v += step) {
      if (v > from) at.push_back(v);
    }
    return at;
  };
  std::vector<double> xs = lines(f.left, f.right);
  std::vector<double> ys = lines(f.top, f.bottom);
  for (double x : xs) {
    svg->out += "<line x1=\"" + num(x) + "\" y1=\"" + num(f.top) + "\" x2=\"" +
                num(x) + "\" y2=\"" + num(f.bottom) + "\"/>\n";
  }
  for (double y : ys) {
    svg->out += "<line x1=\"" + num(f.left) + "\" y1=\"" + num(y) + "\" x2=\"" +
                num(f.right) + "\" y2=\"" + num(y) + "\"/>\n";
  }
  svg->out += "</g>\n";

  std::vector<GridLabel> labels;
  double p = svg->px;
  if (squares) {
    for (double x = std::floor(f.left / 100) * 100; x < f.right; x += 100) {
      for (double y = std::floor(f.top / 100) * 100; y < f.bottom; y += 100) {
        std::string letters = square_letters(x + 50, -(y + 50));
        if (!letters.empty()) {
          labels.push_back({x + 50, y + 50 + GRID_PX * 1.4 * p * 0.3, letters,
                            TextAnchor::middle, GRID_PX * 1.4});
        }
      }
    }
    return labels;
  }
  auto value = [&](double along, double across, bool east) {
    double km = east ? along : -along;
    long whole = std::lround(km);
    std::string letters = national ? (east ? square_letters(km + 0.01, -across)
                                           : square_letters(across, km + 0.01))
                                   : "";
    if (letters.empty()) return std::string(whole_number(whole).text());
    long within = ((whole % 100) + 100) % 100;
    return letters + (within < 10 ? " 0" : " ") +
           std::string(whole_number(within).text());
  };
  for (double x : xs) {
    double y = f.bottom - 4 * p;
    labels.push_back(
        {x + 3 * p, y, value(x, y, true), TextAnchor::start, GRID_PX});
  }
  for (double y : ys) {
    double x = f.left + 3 * p;
    labels.push_back(
        {x, y - 3 * p, value(y, x, false), TextAnchor::start, GRID_PX});
  }
  return labels;
}

// A bar of a round length in the answer's unit, about a quarter of the
// frame's width, below its left corner. Returns the right edge of its
// caption.
double draw_scale(Svg* svg, Unit unit) {
  const MapBox& f = svg->frame;
  double per_km = km_to_units(1, unit);
  double length = round_below(f.width() / 4 * per_km);
  double km = length / per_km;
  double x = f.left, y = f.bottom + 22 * svg->px;
  double tick = 5 * svg->px;
  svg->out +=
      "<path class=\"scale\" fill=\"none\" stroke=\"black\" "
      "stroke-width=\"" +
      num(svg->px * 1.5) + "\" d=\"M" + num(x) + " " + num(y - tick) + " V" +
      num(y) + " H" + num(x + km) + " V" + num(y - tick) + "\"/>\n";
  std::string caption = length_text(length, unit, 3);
  svg->text(x + km + 6 * svg->px, y, caption, "scale", NOTE_PX + 1);
  return x + km + 6 * svg->px + text_width(caption, (NOTE_PX + 1) * svg->px);
}

struct LegendEntry {
  std::string code;
  std::string text;
  size_t colour;
};

// Where the legend goes: its title's baseline at (x, top), then the
// entries in columns of `per_column`.
struct LegendPlace {
  double x = 0, top = 0;
  size_t per_column = 1;
};

// The width of each entry of the legend, its dot and text, in drawing
// units.
std::vector<double> legend_widths(const std::vector<LegendEntry>& entries,
                                  double p) {
  std::vector<double> widths;
  for (const LegendEntry& e : entries) {
    widths.push_back(12 * p + text_width(e.text, LEGEND_PX * p));
  }
  return widths;
}

// The width of the legend laid out in columns of `per_column`.
double legend_width(const std::vector<double>& widths, size_t per_column,
                    double p) {
  double title = text_width("Counties", (LEGEND_PX + 1) * p, true);
  double right = 0, column_x = 0, widest = title;
  for (size_t i = 0; i < widths.size(); ++i) {
    if (i > 0 && i % per_column == 0) {
      column_x += widest + 16 * p;
      widest = 0;
    }
    widest = std::max(widest, widths[i]);
    right = std::max(right, column_x + widths[i]);
  }
  return std::max(right, title);
}

// The counties of the map, code and name, in columns where they cover
// nothing. Returns the box of what it drew.
MapBox draw_legend(Svg* svg, const std::vector<LegendEntry>& entries,
                   const LegendPlace& place) {
  double p = svg->px;
  double row = LEGEND_PX * 1.45 * p;
  double x = place.x;
  double top = place.top;
  svg->text(x, top, "Counties", "legend-title", LEGEND_PX + 1,
            TextAnchor::start, " font-weight=\"bold\"");
  std::vector<double> widths = legend_widths(entries, p);
  double widest = text_width("Counties", (LEGEND_PX + 1) * p, true);
  double column_x = x;
  double right = x + widest;
  double bottom = top;
  svg->out += "<g class=\"legend\">\n";
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i > 0 && i % place.per_column == 0) {
      column_x += widest + 16 * p;
      widest = 0;
    }
    double y =
        top + row * static_cast<double>(i % place.per_column + 1) + row * 0.3;
    svg->out += "<circle cx=\"" + num(column_x + 4 * p) + "\" cy=\"" +
                num(y - LEGEND_PX * 0.35 * p) + "\" r=\"" + num(4 * p) +
                "\" fill=\"" + COUNTY_PALETTE[entries[i].colour] +
                "\" stroke=\"#404040\" stroke-width=\"" + num(0.6 * p) +
                "\"/>\n";
    svg->text(column_x + 12 * p, y, entries[i].text, "legend-entry", LEGEND_PX);
    widest = std::max(widest, widths[i]);
    right = std::max(right, column_x + widths[i]);
    bottom = std::max(bottom, y + LEGEND_PX * 0.3 * p);
  }
  svg->out += "</g>\n";
  return {x, top - LEGEND_PX * p, right, bottom};
}

// The legend right of the frame, as tall as the frame.
LegendPlace legend_beside(const MapBox& f, double p) {
  double row = LEGEND_PX * 1.45 * p;
  return {
      f.right + 14 * p, f.top + LEGEND_PX * p,
      std::max<size_t>(1, static_cast<size_t>((f.height() - 2 * row) / row))};
}

// The legend under the frame from `top` down, in as many columns as its
// width holds: for a map sized to a page, whose width is all there is.
LegendPlace legend_below(const MapBox& f, double top, double p,
                         const std::vector<LegendEntry>& entries) {
  std::vector<double> widths = legend_widths(entries, p);
  size_t per_column = std::max<size_t>(1, entries.size());
  for (size_t columns = entries.size(); columns > 1; --columns) {
    size_t rows = (entries.size() + columns - 1) / columns;
    if (legend_width(widths, rows, p) <= f.width()) {
      per_column = rows;
      break;
    }
  }
  return {f.left, top + (LEGEND_PX + 1) * p, per_column};
}

}  // namespace

std::string xml_escaped(const std::string& text) {
  std::string out;
  std::string safe = xml_text(text);
  out.reserve(safe.size());
  for (char c : safe) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

namespace {

// What every stage of the map draws with, found once from the answer.
struct MapLayout {
  DotArea dots;                 // the parishes drawn as dots
  size_t dot_count = 0;         // rows drawn as dots
  size_t without_position = 0;  // rows without a grid position, in a note
  size_t outside_view = 0;      // rows whose dot the view asked for leaves out
  double scale = 1;             // screen pixels per km
  double frame_px_area = 0;     // the frame's area in screen pixels
  double dot = 0;               // a dot's radius, in km
  double mark = 0;              // the centre mark's radius, in km
  // Where distances are measured from, when there is such a point, and
  // whether the frame holds it (a view asked for may not).
  bool has_origin = false;
  bool origin_in_frame = false;
  double origin_x = 0, origin_y = 0;
  // Where the dots of rows that share a kilometre square with another dot
  // are drawn instead of the square's centre: side by side round it, so
  // that each can be pointed at. Rows not in it are drawn at the centre.
  std::unordered_map<uint32_t, Point> moved;

  Point dot_at(const Answer& answer, size_t row) const {
    if (!moved.empty()) {
      auto found = moved.find(static_cast<uint32_t>(row));
      if (found != moved.end()) return found->second;
    }
    const Parish& p = answer.rows[row].parish;
    return {dot_x(p), dot_y(p)};
  }
};

// Spreads the dots of each square that holds more than one on a circle
// round its centre, just wide enough for them not to overlap, the first
// (in list order) on the right. Found by sorting the dots by square, not by
// comparing each dot with the others.
void spread_shared_squares(const Answer& answer, MapLayout* layout) {
  const std::vector<AnswerRow>& rows = answer.rows;
  std::vector<std::pair<uint64_t, uint32_t>> by_square;
  by_square.reserve(layout->dot_count);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Parish& p = rows[i].parish;
    if (!layout->dots.holds(p)) continue;
    uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(p.grid_x)) << 32) |
        static_cast<uint32_t>(p.grid_y);
    by_square.emplace_back(key, static_cast<uint32_t>(i));
  }
  std::sort(by_square.begin(), by_square.end());
  for (size_t from = 0; from < by_square.size();) {
    size_t to = from + 1;
    while (to < by_square.size() &&
           by_square[to].first == by_square[from].first) {
      ++to;
    }
    size_t n = to - from;
    if (n > 1) {
      double gap = layout->dot * 1.15;  // half of the space between centres
      double reach = gap / std::sin(std::numbers::pi / static_cast<double>(n));
      const Parish& p = rows[by_square[from].second].parish;
      for (size_t k = 0; k < n; ++k) {
        double angle = 2 * std::numbers::pi * static_cast<double>(k) /
                       static_cast<double>(n);
        layout->moved[by_square[from + k].second] = {
            dot_x(p) + reach * std::cos(angle),
            dot_y(p) - reach * std::sin(angle)};
      }
    }
    from = to;
  }
}

// `box` widened or heightened about its middle to the shape of `width` by
// `height`.
MapBox shaped(const MapBox& box, double width, double height) {
  double want_w = std::max(box.width(), box.height() * width / height);
  double want_h = std::max(box.height(), box.width() * height / width);
  double grow_x = (want_w - box.width()) / 2;
  double grow_y = (want_h - box.height()) / 2;
  return {box.left - grow_x, box.top - grow_y, box.right + grow_x,
          box.bottom + grow_y};
}

// Sets the frame and the scale of `svg` for the answer; returns the sizes
// that the other stages draw with.
MapLayout lay_out_map(const Answer& answer, Svg* svg) {
  MapLayout layout;
  size_t with_position = 0;
  each_dot(answer, DotArea{}, [&](const AnswerRow&) { ++with_position; });
  layout.without_position = answer.rows.size() - with_position;
  const MapView& view = answer.map.view;
  svg->frame = view.has_extent
                   ? MapBox{view.west, -view.north, view.east, -view.south}
               : answer.map.frame ? *answer.map.frame
                                  : map_frame(answer, with_position);
  if (view.has_size) {
    svg->frame = shaped(svg->frame, view.width_px, view.height_px);
  }
  const MapBox& f = svg->frame;
  layout.scale = view.has_size ? view.width_px / f.width()
                               : std::min(FRAME_WIDTH_PX / f.width(),
                                          FRAME_HEIGHT_PX / f.height());
  svg->px = 1 / layout.scale;
  layout.dots.everywhere = !view.has_extent;
  double reach = DOT_MAX_PX * svg->px;
  layout.dots.box = {f.left - reach, f.top - reach, f.right + reach,
                     f.bottom + reach};
  each_dot(answer, layout.dots, [&](const AnswerRow&) { ++layout.dot_count; });
  layout.outside_view = with_position - layout.dot_count;
  layout.frame_px_area = f.width() * f.height() * layout.scale * layout.scale;
  // Dots that together cover a small share of the frame, however many.
  double dot_px =
      std::sqrt(DOT_SHARE * layout.frame_px_area /
                (std::numbers::pi *
                 static_cast<double>(std::max<size_t>(1, layout.dot_count))));
  dot_px = std::clamp(dot_px, DOT_MIN_PX, DOT_MAX_PX);
  layout.dot = dot_px * svg->px;
  layout.mark = std::max(layout.dot * 2.2, 5 * svg->px);
  layout.has_origin = measured_from(answer, &layout.origin_x, &layout.origin_y);
  layout.origin_in_frame = layout.has_origin && layout.origin_x >= f.left &&
                           layout.origin_x <= f.right &&
                           layout.origin_y >= f.top &&
                           layout.origin_y <= f.bottom;
  spread_shared_squares(answer, &layout);
  return layout;
}

// Each county code of the dots with its colour's index in the palette,
// neighbouring counties in different colours.
std::map<std::string, size_t> colour_counties(const Answer& answer,
                                              const MapLayout& layout,
                                              double px) {
  // One colouring of the whole gazetteer, when the caller has it, so that
  // a county keeps its colour from one map to the next.
  if (answer.map.county_colours) return *answer.map.county_colours;
  CountyColouring colouring(std::max(3.0, 6 * px));
  each_dot(answer, layout.dots, [&](const AnswerRow& row) {
    colouring.add(unpadded(row.parish.county), dot_x(row.parish),
                  dot_y(row.parish));
  });
  return colouring.colours();
}

// The counties that the map shows, in code order: those of its dots, and
// those whose areas lie in its frame.
std::vector<std::string> counties_on_map(const Answer& answer,
                                         const MapLayout& layout,
                                         const MapBox& frame) {
  std::vector<std::string> codes;
  std::string_view last;
  each_dot(answer, layout.dots, [&](const AnswerRow& row) {
    std::string_view code = unpadded(row.parish.county);
    if (code == last) return;  // dots of one county tend to come together
    last = code;
    codes.emplace_back(code);
  });
  for (const MapArea& area : answer.map.county_areas) {
    if (meets_frame(area, frame)) codes.push_back(area.county);
  }
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  return codes;
}

// True when the county codes are written in their areas, in place of a
// legend that would be too long to read.
bool codes_in_areas(const Answer& answer, size_t counties) {
  return !answer.map.county_areas.empty() && counties > LEGEND_MAX_ROWS;
}

// The legend's lines in code order: the code, and the county's name where
// the names are known.
std::vector<LegendEntry> legend_entries(
    const Answer& answer, const std::map<std::string, size_t>& colours,
    const std::vector<std::string>& on_map) {
  std::vector<LegendEntry> legend;
  if (codes_in_areas(answer, on_map.size())) return legend;
  for (const std::string& code : on_map) {
    size_t colour = colour_of(colours, code);
    std::string text = code.empty() ? "(no code)" : code;
    if (answer.map.county_names) {
      auto name = answer.map.county_names->find(code);
      if (name != answer.map.county_names->end()) {
        text += "  " + name->second;
      }
    }
    legend.push_back({code, text, colour});
  }
  return legend;
}

// What the areas on a map are, and what they are not.
constexpr const char* AREAS_NOTE =
    "Areas drawn from the nearest parish's position, not historic boundaries";

// The notes under the map: the rows that it cannot show, and where the land
// outline comes from (or why there is none).
std::vector<std::string> map_notes(const Answer& answer,
                                   size_t without_position) {
  std::vector<std::string> notes;
  if (without_position > 0) {
    notes.push_back(plural(without_position, "parish", "parishes") +
                    " without a grid position not shown");
  }
  if (!answer.map.county_areas.empty() || !answer.map.cells.empty()) {
    notes.push_back(AREAS_NOTE);
  }
  if (draws_land(answer)) {
    notes.push_back(COAST_ATTRIBUTION);
  } else if (answer.map.national_grid && !answer.map.coast_note.empty()) {
    notes.push_back(answer.map.coast_note);
  }
  return notes;
}

// `note` in lines of at most `width` at the text size `size`, broken at
// spaces (a word wider than that alone on its line): a map sized to a page
// is no wider than its frame.
std::vector<std::string> note_lines(const std::string& note, double width,
                                    double size) {
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < note.size()) {
    size_t space = note.find(' ', at);
    if (space == std::string::npos) space = note.size();
    std::string word = note.substr(at, space - at);
    std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && text_width(longer, size) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = space + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// What is drawn round the frame, and the view box that holds it all.
struct Margins {
  Svg svg;
  MapBox view;
};

// Draws the legend right of the frame, the title above it and the scale and
// notes below it into a buffer of their own. They are drawn before the map,
// which goes out as it is drawn, because the view box round them all heads
// the document.
Margins draw_margins(const Answer& answer, const Svg& map,
                     const MapLayout& layout,
                     const std::vector<LegendEntry>& legend,
                     const std::string& title) {
  const MapBox& f = map.frame;
  double p = map.px;
  Margins margins;
  Svg& around = margins.svg;
  around.frame = f;
  around.px = p;
  double title_px = TITLE_PX;
  // A map sized to a page has its legend below, and the page's width only.
  bool sized = answer.map.view.has_size;
  double legend_right =
      sized || legend.empty()
          ? f.right
          : draw_legend(&around, legend, legend_beside(f, p)).right;
  double room = legend_right - f.left;
  double wide = text_width(title, TITLE_PX * p, true);
  if (wide > room) title_px = std::max(8.0, TITLE_PX * room / wide);
  around.text(f.left, f.top - 10 * p, title, "title", title_px,
              TextAnchor::start, " font-weight=\"bold\"");
  double scale_right = draw_scale(&around, answer.unit);
  // The notes right of the scale, or below it where they do not fit there.
  double note_y = f.bottom + 16 * p;
  double right = std::max(legend_right, f.right);
  bool below = false;
  std::vector<std::string> notes;
  for (const std::string& note : map_notes(answer, layout.without_position)) {
    if (!sized) {
      notes.push_back(note);
      continue;
    }
    for (std::string& line : note_lines(note, f.width(), NOTE_PX * p)) {
      notes.push_back(std::move(line));
    }
  }
  for (const std::string& note : notes) {
    double width = text_width(note, NOTE_PX * p);
    if (!below && f.right - width < scale_right + 10 * p) {
      below = true;
      note_y = std::max(note_y, f.bottom + 42 * p);
    }
    if (below) {
      around.text(f.left, note_y, note, "note", NOTE_PX, TextAnchor::start,
                  " fill=\"#505050\"");
      right = std::max(right, f.left + width);
    } else {
      around.text(f.right, note_y, note, "note", NOTE_PX, TextAnchor::end,
                  " fill=\"#505050\"");
    }
    note_y += NOTE_PX * 1.4 * p;
  }
  double bottom = std::max(note_y, f.bottom + 30 * p);
  if (sized && !legend.empty()) {
    bottom =
        draw_legend(&around, legend, legend_below(f, bottom, p, legend)).bottom;
  }
  double side = sized ? p : 10 * p;
  margins.view = {f.left - side, f.top - (TITLE_PX + 20) * p,
                  std::max(right + side, f.right + (sized ? p : 12 * p)),
                  bottom + 6 * p};
  return margins;
}

// The XML declaration, the <svg> element sized to `view`, the document's
// title, its white background and the clip path of the frame.
void draw_document_head(Svg* svg, const MapBox& view, double scale,
                        const std::string& title) {
  const MapBox& f = svg->frame;
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  head += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
          num(view.width() * scale, 0) + "\" height=\"" +
          num(view.height() * scale, 0) + "\" viewBox=\"" + num(view.left) +
          " " + num(view.top) + " " + num(view.width()) + " " +
          num(view.height()) + "\" font-family=\"sans-serif\">\n";
  head += "<title>" + xml_escaped(title) + "</title>\n";
  head += "<rect x=\"" + num(view.left) + "\" y=\"" + num(view.top) +
          "\" width=\"" + num(view.width()) + "\" height=\"" +
          num(view.height()) + "\" fill=\"white\"/>\n";
  svg->out += head;
  svg->out += "<defs><clipPath id=\"velmoran-frame\"><rect x=\"" + num(f.left) +
              "\" y=\"" + num(f.top) + "\" width=\"" + num(f.width()) +
              "\" height=\"" + num(f.height()) + "\"/></clipPath></defs>\n";
}

// The border of the frame, over what the frame holds.
void draw_frame_border(Svg* svg) {
  const MapBox& f = svg->frame;
  svg->out += "<rect class=\"frame\" x=\"" + num(f.left) + "\" y=\"" +
              num(f.top) + "\" width=\"" + num(f.width()) + "\" height=\"" +
              num(f.height()) + "\" fill=\"none\" stroke=\"#808890\" " +
              "stroke-width=\"" + num(svg->px) + "\"/>\n";
}

// The circle of a near answer's radius, or the line between the two
// parishes of a distance answer, under the dots.
void draw_radius_or_line(Svg* svg, const Answer& answer,
                         const MapLayout& layout) {
  if (!layout.has_origin) return;
  double cx = layout.origin_x, cy = layout.origin_y, p = svg->px;
  if (has_circle(answer)) {
    svg->out += "<circle class=\"radius\" cx=\"" + num(cx) + "\" cy=\"" +
                num(cy) + "\" r=\"" + num(answer.radius_km) +
                "\" fill=\"none\" stroke=\"" + RADIUS + "\" stroke-width=\"" +
                num(1.5 * p) + "\" stroke-dasharray=\"" + num(6 * p) + " " +
                num(3 * p) + "\" clip-path=\"url(#velmoran-frame)\"/>\n";
  }
  if (answer.kind == AnswerKind::distance && !answer.rows.empty() &&
      answer.rows.back().parish.grid_known) {
    const Parish& to = answer.rows.back().parish;
    svg->out += "<line class=\"between\" x1=\"" + num(cx) + "\" y1=\"" +
                num(cy) + "\" x2=\"" + num(dot_x(to)) + "\" y2=\"" +
                num(dot_y(to)) + "\" stroke=\"" + RADIUS +
                "\" stroke-width=\"" + num(1.5 * p) + "\"/>\n";
  }
}

// A dot that stands for several events is drawn larger, its area growing
// with them up to nine times a single event's.
double dot_growth(uint32_t events) {
  return std::min(3.0, std::sqrt(std::max(1.0, static_cast<double>(events))));
}

// The dots, a group per colour, each naming its parish on hover. The colour
// of each row's dot is kept a byte a row while they are drawn.
void draw_dots(Svg* svg, const Answer& answer, const MapLayout& layout,
               const std::map<std::string, size_t>& colours) {
  const std::vector<AnswerRow>& rows = answer.rows;
  std::unordered_map<std::string, size_t> colour_by_code(colours.begin(),
                                                         colours.end());
  std::vector<uint8_t> colour_at(rows.size());
  std::vector<bool> colour_used(PALETTE_SIZE);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!layout.dots.holds(rows[i].parish)) continue;
    auto found = colour_by_code.find(trimmed(rows[i].parish.county));
    size_t c = found == colour_by_code.end() ? 0 : found->second % PALETTE_SIZE;
    colour_at[i] = static_cast<uint8_t>(c);
    colour_used[c] = true;
  }
  std::string radius = num(layout.dot, 4);
  for (size_t c = 0; c < PALETTE_SIZE; ++c) {
    if (!colour_used[c]) continue;
    svg->out += "<g fill=\"";
    svg->out += COUNTY_PALETTE[c];
    svg->out += "\" stroke=\"#303030\" stroke-width=\"" +
                num(layout.dot * 0.3, 4) + "\">\n";
    for (size_t i = 0; i < rows.size(); ++i) {
      const Parish& parish = rows[i].parish;
      if (!layout.dots.holds(parish) || colour_at[i] != c) continue;
      Point at = layout.dot_at(answer, i);
      svg->out += "<circle class=\"parish\" cx=\"";
      put_number(&svg->out, at.x);
      svg->out += "\" cy=\"";
      put_number(&svg->out, at.y);
      svg->out +=
          "\" r=\"" +
          (answer.dot_events.empty()
               ? radius
               : num(layout.dot * dot_growth(answer.dot_events[i]), 4)) +
          "\"";
      svg->out += record_attribute(parish);
      std::string title = dot_title(answer, rows[i]);
      if (!answer.dot_events.empty()) {
        title += ", " + plural(answer.dot_events[i], "event", "events");
      }
      svg->out += "><title>" + xml_escaped(title) + "</title></circle>\n";
      svg->flush();
    }
    svg->out += "</g>\n";
  }
}

// The ring round the point that distances are measured from, over the dots.
void draw_centre_mark(Svg* svg, const MapLayout& layout) {
  if (!layout.has_origin) return;
  svg->out += "<circle class=\"centre\" cx=\"" + num(layout.origin_x) +
              "\" cy=\"" + num(layout.origin_y) + "\" r=\"" + num(layout.mark) +
              "\" fill=\"none\" stroke=\"" + CENTRE_MARK +
              "\" stroke-width=\"" + num(2 * svg->px) + "\"/>\n";
}

// Flags of a row whose name another dot shares: a label then adds the
// county, and the map reference too where the county is shared as well.
constexpr uint8_t NAME_SHARED = 1, COUNTY_SHARED = 2;

// The flags of every row with a dot. Found once for all dots by sorting
// their row numbers by name and county (a whole country's map has a
// million), not by comparing each dot with the others.
std::vector<uint8_t> shared_name_flags(const std::vector<AnswerRow>& rows,
                                       const MapLayout& layout) {
  std::vector<uint8_t> flags(rows.size());
  std::vector<uint32_t> by_name;
  by_name.reserve(layout.dot_count);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (layout.dots.holds(rows[i].parish)) {
      by_name.push_back(static_cast<uint32_t>(i));
    }
  }
  // The trimmed lengths, found once and not at each comparison.
  std::vector<uint8_t> name_length(rows.size()), county_length(rows.size());
  for (uint32_t i : by_name) {
    name_length[i] = static_cast<uint8_t>(unpadded(rows[i].parish.name).size());
    county_length[i] =
        static_cast<uint8_t>(unpadded(rows[i].parish.county).size());
  }
  auto name_of = [&](uint32_t i) {
    return std::string_view(rows[i].parish.name, name_length[i]);
  };
  auto county_of = [&](uint32_t i) {
    return std::string_view(rows[i].parish.county, county_length[i]);
  };
  std::sort(by_name.begin(), by_name.end(), [&](uint32_t a, uint32_t b) {
    int order = name_of(a).compare(name_of(b));
    if (order != 0) return order < 0;
    return county_of(a) < county_of(b);
  });
  for (size_t from = 0; from < by_name.size();) {
    size_t to = from + 1;
    while (to < by_name.size() &&
           name_of(by_name[to]) == name_of(by_name[from])) {
      ++to;
    }
    for (size_t k = from; to - from > 1 && k < to; ++k) {
      flags[by_name[k]] |= NAME_SHARED;
      bool same_county =
          (k > from && county_of(by_name[k - 1]) == county_of(by_name[k])) ||
          (k + 1 < to && county_of(by_name[k + 1]) == county_of(by_name[k]));
      if (same_county) flags[by_name[k]] |= COUNTY_SHARED;
    }
    from = to;
  }
  return flags;
}

// A parish's label: its name, with what tells it from the dots that share
// the name.
std::string label_text(const Parish& parish, uint8_t flags) {
  std::string name = trimmed(parish.name);
  if (!(flags & NAME_SHARED)) return name;
  if (flags & COUNTY_SHARED) return parish_with_place(parish);
  return name + " (" + trimmed(parish.county) + ")";
}

// The centre's label: the position of near --at as it was given, else the
// centre parish's name, its flags found by counting the dots (it may have
// no dot of its own).
std::string centre_label_text(const Answer& answer, const DotArea& dots) {
  if (answer.has_reference) return answer.reference.given;
  std::string_view name = unpadded(answer.centre.name);
  std::string_view county = unpadded(answer.centre.county);
  size_t names = 0, counties = 0;
  each_dot(answer, dots, [&](const AnswerRow& row) {
    if (unpadded(row.parish.name) != name) return;
    ++names;
    if (unpadded(row.parish.county) == county) ++counties;
  });
  uint8_t flags = 0;
  if (names >= 2) flags |= NAME_SHARED;
  if (counties > 1) flags |= COUNTY_SHARED;
  return label_text(answer.centre, flags);
}

constexpr size_t NO_ROW = static_cast<size_t>(-1);

// The dots that are offered a label, in turn: the centre's left out (it is
// named with its mark) and the others nearest first (for find, in list
// order), in a stable order. A sorted whole-file list is already in that
// order: it is then read straight from the rows, with no array of its own.
struct LabelOrder {
  bool in_row_order = true;
  std::vector<uint32_t> rows;  // when not in row order
  size_t centre_row = NO_ROW;  // the centre's row, when it has a dot
  size_t count = 0;            // of the dots offered a label

  // The row of the `i`th dot to be labelled.
  size_t row(size_t i) const {
    if (!in_row_order) return static_cast<size_t>(rows[i]);
    return centre_row != NO_ROW && i >= centre_row ? i + 1 : i;
  }
};

// The order in which the dots are offered a label.
LabelOrder label_order(const Answer& answer, const MapLayout& layout) {
  const std::vector<AnswerRow>& rows = answer.rows;
  LabelOrder order;
  int centre_index = centre_row(answer);
  if (centre_index >= 0 &&
      layout.dots.holds(rows[static_cast<size_t>(centre_index)].parish)) {
    order.centre_row = static_cast<size_t>(centre_index);
  }
  order.in_row_order = layout.without_position == 0 && layout.outside_view == 0;
  if (order.in_row_order && answer.kind != AnswerKind::find) {
    const AnswerRow* before = nullptr;
    for (size_t i = 0; i < rows.size() && order.in_row_order; ++i) {
      if (i == order.centre_row) continue;
      order.in_row_order =
          before == nullptr || !(rows[i].distance_km < before->distance_km);
      before = &rows[i];
    }
  }
  if (order.in_row_order) {
    order.count = rows.size() - (order.centre_row == NO_ROW ? 0 : 1);
    return order;
  }
  order.rows.reserve(layout.dot_count);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (layout.dots.holds(rows[i].parish) && i != order.centre_row) {
      order.rows.push_back(static_cast<uint32_t>(i));
    }
  }
  if (answer.kind != AnswerKind::find) {
    std::stable_sort(order.rows.begin(), order.rows.end(),
                     [&](uint32_t a, uint32_t b) {
                       return rows[a].distance_km < rows[b].distance_km;
                     });
  }
  order.count = order.rows.size();
  return order;
}

// What is written on the map's face, placed clear of each other and of the
// dots.
struct MapLabels {
  std::string centre_text;
  std::vector<PlacedLabel> centre;  // one, or none without a centre
  std::vector<GridLabel> grid;      // the grid numbers that kept their place
  std::vector<PlacedLabel> dots;    // indices into the label order
};

// The room the labels are placed in: the frame, with every dot an
// obstacle, and the centre of a near answer as the point they crowd round.
LabelArea label_area(const Answer& answer, const Svg& svg,
                     const MapLayout& layout) {
  double p = svg.px;
  LabelArea area;
  area.frame = svg.frame;
  area.halo = HALO_PX * p * 0.6;
  area.limit = std::max<size_t>(
      1, static_cast<size_t>(layout.frame_px_area / PX_PER_LABEL));
  // Small cells for the dots, which are many: a label's box meets one of
  // them after a few tests where they crowd.
  area.dots = DotIndex(
      [&](const std::function<void(double, double)>& take) {
        each_dot(answer, layout.dots, [&](const AnswerRow& row) {
          Point at = layout.dot_at(
              answer, static_cast<size_t>(&row - answer.rows.data()));
          take(at.x, at.y);
        });
      },
      layout.dot, LABEL_PX * p * 4 / 3);
  if (layout.has_origin && answer.kind == AnswerKind::near) {
    area.has_crowd = true;
    area.crowd_x = layout.origin_x;
    area.crowd_y = layout.origin_y;
  }
  return area;
}

// The grid numbers inside the frame that meet no obstacle of `area` and no
// number kept before them; each one kept becomes an obstacle itself.
std::vector<GridLabel> clear_grid_labels(const std::vector<GridLabel>& labels,
                                         double px, LabelArea* area) {
  std::vector<GridLabel> kept;
  for (const GridLabel& g : labels) {
    MapBox box = text_box(g.x, g.y, g.size_px * px, g.anchor, g.text);
    bool clear = box.inside(area->frame);
    for (const MapBox& o : area->obstacles) clear = clear && !box.overlaps(o);
    if (!clear) continue;
    area->obstacles.push_back(box);
    kept.push_back(g);
  }
  return kept;
}

// Places the centre's name first (with its mark, it is then an obstacle),
// then the grid numbers that give way to it and to each other, then the
// dots' names in `order` where they fit.
MapLabels place_map_labels(const Answer& answer, const Svg& svg,
                           const MapLayout& layout,
                           const std::vector<GridLabel>& grid_labels,
                           const std::vector<GridLabel>& codes,
                           const LabelOrder& order,
                           const std::vector<uint8_t>& flags) {
  double p = svg.px;
  MapLabels placed;
  LabelArea area = label_area(answer, svg, layout);
  // The county codes stand where their areas are: the names give way.
  for (const GridLabel& c : codes) {
    area.obstacles.push_back(
        text_box(c.x, c.y, c.size_px * p, c.anchor, c.text));
  }
  placed.centre_text = centre_label_text(answer, layout.dots);
  if (layout.origin_in_frame) {
    double cx = layout.origin_x, cy = layout.origin_y, mark = layout.mark;
    LabelRequest request{
        cx, cy, mark, placed.centre_text, CENTRE_LABEL_PX * p, true, true};
    placed.centre = place_labels({request}, area);
    area.obstacles.push_back(placed.centre.front().box);
    area.obstacles.push_back({cx - mark, cy - mark, cx + mark, cy + mark});
  }
  placed.grid = clear_grid_labels(grid_labels, p, &area);
  auto request = [&](size_t i) {
    size_t at = order.row(i);
    const Parish& parish = answer.rows[at].parish;
    Point dot = layout.dot_at(answer, at);
    return LabelRequest{dot.x,        dot.y,
                        layout.dot,   label_text(parish, flags[at]),
                        LABEL_PX * p, false};
  };
  placed.dots = place_labels(order.count, request, area);
  return placed;
}

// The grid numbers, then the dots' names and the centre's, each with a
// white halo that keeps it readable over the dots and lines.
void draw_map_labels(Svg* svg, const Answer& answer, const MapLabels& placed,
                     const LabelOrder& order,
                     const std::vector<uint8_t>& flags) {
  svg->out += "<g class=\"grid-values\" fill=\"";
  svg->out += GRID_TEXT;
  svg->out += "\">\n";
  for (const GridLabel& g : placed.grid) {
    svg->text(g.x, g.y, g.text, "grid-value", g.size_px, g.anchor);
  }
  svg->out += "</g>\n";
  // The halo's width is in the pixels of the scaled texts.
  std::string halo = " stroke=\"white\" stroke-width=\"" + num(HALO_PX) +
                     "\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
  svg->out += "<g fill=\"";
  svg->out += INK;
  svg->out += "\"" + halo + ">\n";
  for (const PlacedLabel& l : placed.dots) {
    size_t at = order.row(l.request);
    const Parish& parish = answer.rows[at].parish;
    svg->text(l.x, l.y, label_text(parish, flags[at]), "label", LABEL_PX,
              l.anchor, record_attribute(parish).c_str());
    svg->flush();
  }
  for (const PlacedLabel& l : placed.centre) {
    std::string extra = " font-weight=\"bold\"";
    if (answer.has_centre) extra += record_attribute(answer.centre);
    svg->text(l.x, l.y, placed.centre_text, "centre-name", CENTRE_LABEL_PX,
              l.anchor, extra.c_str());
  }
  svg->out += "</g>\n";
}

// The codes of the counties whose label points lie in the frame, each
// where its area's label point is (its baseline a little below it, so that
// the letters stand round the point).
std::vector<GridLabel> county_codes(const Answer& answer, const MapBox& frame,
                                    double px) {
  constexpr double CODE_PX = 10;
  std::vector<GridLabel> codes;
  for (const MapArea& area : answer.map.county_areas) {
    if (!area.has_label) continue;
    double x = area.label.x, y = -area.label.y;
    if (x < frame.left || x > frame.right || y < frame.top ||
        y > frame.bottom) {
      continue;
    }
    codes.push_back(
        {x, y + CODE_PX * 0.35 * px, area.county, TextAnchor::middle, CODE_PX});
  }
  return codes;
}

void draw_county_codes(Svg* svg, const std::vector<GridLabel>& codes) {
  if (codes.empty()) return;
  svg->out +=
      "<g fill=\"#202020\" font-weight=\"bold\" stroke=\"white\" "
      "stroke-width=\"" +
      num(HALO_PX) + "\" stroke-linejoin=\"round\" paint-order=\"stroke\">\n";
  for (const GridLabel& c : codes) {
    svg->text(c.x, c.y, c.text, "county-code", c.size_px, c.anchor);
  }
  svg->out += "</g>\n";
}

// The whole map, in the order in which its layers cover each other.
void draw_svg(const Answer& answer, Svg& svg) {
  MapLayout layout = lay_out_map(answer, &svg);
  std::map<std::string, size_t> colours =
      colour_counties(answer, layout, svg.px);
  std::string title = map_title(answer);
  std::vector<std::string> on_map = counties_on_map(answer, layout, svg.frame);
  Margins margins = draw_margins(
      answer, svg, layout, legend_entries(answer, colours, on_map), title);
  draw_document_head(&svg, margins.view, layout.scale, title);
  if (draws_land(answer)) draw_sea(&svg);
  // What lies on the grid is one group, cut to the frame, that a page can
  // move and scale at once while it waits for the map of a new view.
  svg.out += "<g clip-path=\"url(#velmoran-frame)\">\n<g class=\"view\">\n";
  if (draws_land(answer)) draw_land(&svg, *answer.map.coast);
  if (!answer.map.county_areas.empty()) {
    draw_county_areas(&svg, answer, colours);
  }
  draw_cells(&svg, answer);
  std::vector<GridLabel> grid_labels =
      draw_grid(&svg, answer.map.national_grid);
  draw_radius_or_line(&svg, answer, layout);
  draw_dots(&svg, answer, layout, colours);
  draw_centre_mark(&svg, layout);
  std::vector<GridLabel> codes;
  if (codes_in_areas(answer, on_map.size())) {
    codes = county_codes(answer, svg.frame, svg.px);
  }
  std::vector<uint8_t> flags = shared_name_flags(answer.rows, layout);
  LabelOrder order = label_order(answer, layout);
  MapLabels labels =
      place_map_labels(answer, svg, layout, grid_labels, codes, order, flags);
  draw_county_codes(&svg, codes);
  draw_map_labels(&svg, answer, labels, order, flags);
  svg.out += "</g>\n</g>\n";
  draw_frame_border(&svg);
  svg.out += margins.svg.out;
  svg.out += "</svg>\n";
  svg.flush(true);
}

}  // namespace

MapBox map_area_box(const MapArea& area) {
  MapBox box{1e18, 1e18, -1e18, -1e18};
  for (const MapRing& ring : area.rings) {
    for (const MapPoint& q : ring.points) {
      box.left = std::min(box.left, q.x);
      box.right = std::max(box.right, q.x);
      box.top = std::min(box.top, -q.y);
      box.bottom = std::max(box.bottom, -q.y);
    }
  }
  return box;
}

MapBox svg_map_frame(const Answer& answer) {
  Svg svg;
  lay_out_map(answer, &svg);
  return svg.frame;
}

void keep_map_frame(Answer* answer) {
  size_t with_position = 0;
  each_dot(*answer, DotArea{}, [&](const AnswerRow&) { ++with_position; });
  answer->map.frame = map_frame(*answer, with_position);
}

std::string answer_svg(const Answer& answer) {
  Svg svg;
  draw_svg(answer, svg);
  return std::move(svg.out);
}

void write_svg(const Answer& answer, std::FILE* out) {
  Svg svg;
  svg.file = out;
  draw_svg(answer, svg);
}
