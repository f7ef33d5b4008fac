#include "answers/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "texts/heading_text.h"
#include "texts/utf8_text.h"

namespace {

constexpr double PIXEL_WIDTH = 900;
constexpr double MIN_SPAN_KM = 10;
constexpr double LETTER_WIDTH = 0.7;    // of the font size, for capitals
constexpr double LEAST_GRID_LINES = 4;  // across the wider side of the map

struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
  bool inside(const Box& o) const {
    return left >= o.left && right <= o.right && top >= o.top &&
           bottom <= o.bottom;
  }
};

std::string num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// The largest of 1, 2 and 5 times a power of ten that is at most `limit`.
double round_below(double limit) {
  double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (double m : {5.0, 2.0}) {
    if (m * power <= limit) return m * power;
  }
  return power;
}

// The grid extent of the map: every listed parish with a position, the
// centre and the whole circle, with room around them for labels. Drawing
// coordinates are grid km with y turned round, so north is up.
Box map_extent(const Answer& answer) {
  std::vector<const Parish*> placed;
  for (const AnswerRow& row : answer.rows) {
    if (row.parish.grid_known) placed.push_back(&row.parish);
  }
  if (answer.has_centre && answer.centre.grid_known) {
    placed.push_back(&answer.centre);
  }
  if (placed.empty()) return {0, -MIN_SPAN_KM, MIN_SPAN_KM, 0};
  Box grid{1e9, 1e9, -1e9, -1e9};  // left, bottom, right, top in grid terms
  for (const Parish* p : placed) {
    grid.left = std::min(grid.left, static_cast<double>(p->grid_x));
    grid.right = std::max(grid.right, static_cast<double>(p->grid_x));
    grid.top = std::min(grid.top, static_cast<double>(p->grid_y));
    grid.bottom = std::max(grid.bottom, static_cast<double>(p->grid_y));
  }
  if (answer.kind == AnswerKind::near && answer.has_centre &&
      answer.centre.grid_known) {
    double x = answer.centre.grid_x, y = answer.centre.grid_y;
    grid.left = std::min(grid.left, x - answer.radius_km);
    grid.right = std::max(grid.right, x + answer.radius_km);
    grid.top = std::min(grid.top, y - answer.radius_km);
    grid.bottom = std::max(grid.bottom, y + answer.radius_km);
  }
  double span =
      std::max({grid.right - grid.left, grid.bottom - grid.top, MIN_SPAN_KM});
  double grow_x = (span - (grid.right - grid.left)) / 2 + span * 0.08;
  double grow_y = (span - (grid.bottom - grid.top)) / 2 + span * 0.08;
  return {grid.left - grow_x, -(grid.bottom + grow_y), grid.right + grow_x,
          -(grid.top - grow_y)};
}

struct Svg {
  std::string out;
  Box map;
  double font;
  std::vector<Box> taken;  // the dots and the labels placed so far

  void text(double x, double y, const std::string& content, const char* cls,
            double size, const char* anchor = "start") {
    out += "<text class=\"" + std::string(cls) + "\" x=\"" + num(x) +
           "\" y=\"" + num(y) + "\" font-size=\"" + num(size) +
           "\" text-anchor=\"" + anchor + "\">" + xml_escaped(content) +
           "</text>\n";
  }

  // Places a label right of the dot, else left of it, where it stays on
  // the map and clear of every label placed before. Returns false when
  // neither fits.
  bool label(double x, double y, const std::string& name, double dot,
             const char* cls) {
    double width = static_cast<double>(name.size()) * font * LETTER_WIDTH;
    double gap = dot * 1.6;
    double room = font * 0.1;  // kept clear around a label
    Box right{x + gap, y - font * 0.8 - room, x + gap + width + room,
              y + font * 0.3 + room};
    Box left{x - gap - width - room, right.top, x - gap, right.bottom};
    for (const Box& box : {right, left}) {
      if (!box.inside(map)) continue;
      bool clear = true;
      for (const Box& t : taken) clear = clear && !box.overlaps(t);
      if (!clear) continue;
      taken.push_back(box);
      text(box.left, y + font * 0.3, name, cls, font);
      return true;
    }
    return false;
  }
};

std::string title_of(const Answer& answer) {
  char text[200];
  std::string centre = trimmed(answer.centre.name);
  size_t count = answer.rows.size();
  switch (answer.kind) {
    case AnswerKind::near:
      std::snprintf(text, sizeof text, "%zu %s within %.1f %s of %s", count,
                    count == 1 ? "parish" : "parishes",
                    km_to_units(answer.radius_km, answer.unit),
                    unit_label(answer.unit), centre.c_str());
      break;
    case AnswerKind::find:
      std::snprintf(text, sizeof text, "%zu %s found for %s", count,
                    count == 1 ? "parish" : "parishes", answer.query.c_str());
      break;
    case AnswerKind::distance:
      std::snprintf(
          text, sizeof text, "%s to %s: %.2f %s", centre.c_str(),
          answer.rows.empty() ? ""
                              : trimmed(answer.rows.back().parish.name).c_str(),
          answer.rows.empty()
              ? 0.0
              : km_to_units(answer.rows.back().distance_km, answer.unit),
          unit_label(answer.unit));
      break;
  }
  return text;
}

void draw_grid(Svg* svg) {
  const Box& m = svg->map;
  double span = std::max(m.right - m.left, m.bottom - m.top);
  double step = std::max(1.0, round_below(span / LEAST_GRID_LINES));
  double small = svg->font * 0.75;
  svg->out += "<g class=\"grid\" stroke=\"#d0d0d0\" stroke-width=\"" +
              num(svg->font * 0.06) + "\">\n";
  for (double x = std::ceil(m.left / step) * step; x <= m.right; x += step) {
    svg->out += "<line x1=\"" + num(x) + "\" y1=\"" + num(m.top) + "\" x2=\"" +
                num(x) + "\" y2=\"" + num(m.bottom) + "\"/>\n";
  }
  for (double y = std::ceil(m.top / step) * step; y <= m.bottom; y += step) {
    svg->out += "<line x1=\"" + num(m.left) + "\" y1=\"" + num(y) + "\" x2=\"" +
                num(m.right) + "\" y2=\"" + num(y) + "\"/>\n";
  }
  svg->out += "</g>\n<g fill=\"#808080\">\n";
  for (double x = std::ceil(m.left / step) * step; x <= m.right; x += step) {
    svg->text(x + small * 0.2, m.bottom - small * 0.3,
              std::to_string(static_cast<long>(std::lround(x))), "grid-value",
              small);
  }
  for (double y = std::ceil(m.top / step) * step; y <= m.bottom; y += step) {
    svg->text(m.left + small * 0.2, y - small * 0.3,
              std::to_string(-static_cast<long>(std::lround(y))), "grid-value",
              small);
  }
  svg->out += "</g>\n";
}

// A bar of a round length in the answer's unit, about a quarter of the
// map's width, below the map's left corner.
void draw_scale(Svg* svg, Unit unit) {
  const Box& m = svg->map;
  double per_km = km_to_units(1, unit);
  double length = round_below((m.right - m.left) / 4 * per_km);
  double km = length / per_km;
  double x = m.left + svg->font * 0.5, y = m.bottom + svg->font * 1.4;
  double tick = svg->font * 0.4;
  char caption[64];
  std::snprintf(caption, sizeof caption, "%g %s", length, unit_label(unit));
  svg->out +=
      "<path class=\"scale\" fill=\"none\" stroke=\"black\" "
      "stroke-width=\"" +
      num(svg->font * 0.12) + "\" d=\"M" + num(x) + " " + num(y - tick) + " V" +
      num(y) + " H" + num(x + km) + " V" + num(y - tick) + "\"/>\n";
  svg->text(x + km + svg->font * 0.5, y, caption, "scale", svg->font);
}

}  // namespace

std::string xml_escaped(const std::string& text) {
  std::string out;
  for (char c : xml_text(text)) {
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

std::string answer_svg(const Answer& answer) {
  Svg svg;
  svg.map = map_extent(answer);
  double width = svg.map.right - svg.map.left;
  double height = svg.map.bottom - svg.map.top;
  svg.font = std::max(width, height) / 55;
  double band = svg.font * 2.5;  // the title above the map, the scale below
  Box view{svg.map.left, svg.map.top - band, svg.map.right,
           svg.map.bottom + band};
  double view_height = view.bottom - view.top;
  double dot = svg.font * 0.22;

  svg.out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg.out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
             num(PIXEL_WIDTH) + "\" height=\"" +
             num(PIXEL_WIDTH * view_height / width) + "\" viewBox=\"" +
             num(view.left) + " " + num(view.top) + " " + num(width) + " " +
             num(view_height) + "\" font-family=\"sans-serif\">\n";
  std::string title = title_of(answer);
  svg.out += "<title>" + xml_escaped(title) + "</title>\n";
  svg.out += "<rect x=\"" + num(view.left) + "\" y=\"" + num(view.top) +
             "\" width=\"" + num(width) + "\" height=\"" + num(view_height) +
             "\" fill=\"white\"/>\n";
  svg.out += "<rect class=\"frame\" x=\"" + num(svg.map.left) + "\" y=\"" +
             num(svg.map.top) + "\" width=\"" + num(width) + "\" height=\"" +
             num(height) +
             "\" fill=\"none\" stroke=\"#a0a0a0\" "
             "stroke-width=\"" +
             num(svg.font * 0.08) + "\"/>\n";
  draw_grid(&svg);
  svg.text(view.left + svg.font * 0.5, svg.map.top - svg.font * 0.8, title,
           "title", svg.font * 1.3);

  const Parish& centre = answer.centre;
  bool centre_drawn = answer.has_centre && centre.grid_known;
  double cx = centre.grid_x, cy = -static_cast<double>(centre.grid_y);
  if (centre_drawn && answer.kind == AnswerKind::near) {
    svg.out += "<circle class=\"radius\" cx=\"" + num(cx) + "\" cy=\"" +
               num(cy) + "\" r=\"" + num(answer.radius_km) +
               "\" fill=\"#2060c0\" fill-opacity=\"0.06\" stroke=\"#2060c0\" "
               "stroke-width=\"" +
               num(svg.font * 0.1) + "\"/>\n";
  }
  if (centre_drawn && answer.kind == AnswerKind::distance &&
      !answer.rows.empty() && answer.rows.back().parish.grid_known) {
    const Parish& to = answer.rows.back().parish;
    svg.out += "<line class=\"between\" x1=\"" + num(cx) + "\" y1=\"" +
               num(cy) + "\" x2=\"" + num(to.grid_x) + "\" y2=\"" +
               num(-static_cast<double>(to.grid_y)) +
               "\" stroke=\"#2060c0\" stroke-width=\"" + num(svg.font * 0.1) +
               "\"/>\n";
  }

  // Labels nearest first, so the ones that give way are the outer ones.
  std::vector<const AnswerRow*> order;
  size_t unplaced = 0;
  svg.out += "<g fill=\"#303030\">\n";
  for (const AnswerRow& row : answer.rows) {
    if (!row.parish.grid_known) {
      ++unplaced;
      continue;
    }
    order.push_back(&row);
    svg.out += "<circle class=\"parish\" cx=\"" + num(row.parish.grid_x) +
               "\" cy=\"" + num(-static_cast<double>(row.parish.grid_y)) +
               "\" r=\"" + num(dot) + "\"/>\n";
    double x = row.parish.grid_x, y = -static_cast<double>(row.parish.grid_y);
    svg.taken.push_back({x - dot, y - dot, x + dot, y + dot});
  }
  svg.out += "</g>\n";
  if (answer.kind != AnswerKind::find) {
    std::stable_sort(order.begin(), order.end(),
                     [](const AnswerRow* a, const AnswerRow* b) {
                       return a->distance_km < b->distance_km;
                     });
  }
  draw_scale(&svg, answer.unit);
  if (centre_drawn) {
    double mark = dot * 2.2;
    svg.out += "<rect class=\"centre\" x=\"" + num(cx - mark) + "\" y=\"" +
               num(cy - mark) + "\" width=\"" + num(2 * mark) + "\" height=\"" +
               num(2 * mark) +
               "\" fill=\"none\" stroke=\"#c02020\" stroke-width=\"" +
               num(dot * 0.7) + "\"/>\n";
    svg.label(cx, cy, trimmed(centre.name), mark, "centre-name");
  }
  int centre_index = centre_row(answer);
  const AnswerRow* centre_listed =
      centre_index >= 0 ? &answer.rows[static_cast<size_t>(centre_index)]
                        : nullptr;
  for (const AnswerRow* row : order) {
    if (row == centre_listed) continue;  // named with the centre's mark
    // The matches of one name differ by county only.
    std::string name = trimmed(row->parish.name);
    if (answer.kind == AnswerKind::find) {
      name += " (" + std::string(row->parish.county) + ")";
    }
    svg.label(row->parish.grid_x, -static_cast<double>(row->parish.grid_y),
              name, dot, "label");
  }
  if (unplaced > 0) {
    char note[96];
    std::snprintf(note, sizeof note, "%zu %s without a grid position not shown",
                  unplaced, unplaced == 1 ? "parish" : "parishes");
    svg.text(svg.map.right - svg.font * 0.5, svg.map.bottom + svg.font * 1.4,
             note, "note", svg.font * 0.8, "end");
  }
  svg.out += "</svg>\n";
  return svg.out;
}
