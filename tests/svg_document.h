// An SVG map read back for the tests, with expat: its elements in document
// order (a test fails on anything that is not well-formed XML), and the
// boxes that the map's writer reckons its texts take, in the map's units.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "answers/map_box.h"

struct SvgElement {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;   // the character data inside, entities decoded
  int parent = -1;    // index of the enclosing element
  std::string title;  // the text of a <title> child
};

struct SvgDocument {
  bool well_formed = false;
  std::string error;  // expat's message and line where it is not
  std::vector<SvgElement> elements;

  // The elements whose class attribute is `cls`.
  std::vector<const SvgElement*> of_class(const std::string& cls) const;
  std::vector<const SvgElement*> named(const std::string& name) const;
};

SvgDocument read_svg(const std::string& xml);

// An attribute as a number (0, with a test failure, when it is missing).
double number_attribute(const SvgElement& e, const char* name);

// The box of a <text> element, by the writer's own estimate of its width,
// in the map's units (its scale transform applied).
MapBox svg_text_box(const SvgElement& text);

// The box of a <rect> element.
MapBox svg_rect_box(const SvgElement& rect);

// The rings of a path's d attribute made of M, space-separated x y pairs
// and Z.
struct SvgPoint {
  double x, y;
};
std::vector<std::vector<SvgPoint>> svg_path_rings(const std::string& d);

// Whether (x, y) lies inside the rings by the even-odd rule.
bool inside_rings(const std::vector<std::vector<SvgPoint>>& rings, double x,
                  double y);

// The area the rings enclose by the even-odd rule, for rings that do not
// cross (outer rings one way round, holes the other).
double rings_area(const std::vector<std::vector<SvgPoint>>& rings);

// The fill of each county's area (class county-area) on a map, by its code.
std::map<std::string, std::string> area_fills(const SvgDocument& map);
