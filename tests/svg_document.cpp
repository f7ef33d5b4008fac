/*
 * Reads SVG text into a flat list of elements and measures what they draw. Expat calls the three
 * handlers as it meets tags and text; they share a stack of open element indices, which gives a
 * new element its parent and tells where text belongs. The queries then hand out pointers into
 * that list, so the document must outlive them and its list must stay unchanged. The geometry
 * helpers work on single elements or on path rings: a path is first split into rings, which the
 * inside and area sums then walk.
 */
#include "svg_document.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "answers/text_measure.h"

namespace {

struct Reading {
  SvgDocument* document;
  // Indices and not pointers, because the element list grows while these are open and a push_back
  // may move its contents. The last one is the innermost open element.
  std::vector<int> open;
};

void XMLCALL on_start(void* data, const XML_Char* name,
                      const XML_Char** attributes) {
  auto* r = static_cast<Reading*>(data);
  SvgElement e;
  e.name = name;
  // Expat passes names and values in turn and ends the array with a null name, hence the step of
  // two.
  for (size_t i = 0; attributes[i] != nullptr; i += 2) {
    e.attributes[attributes[i]] = attributes[i + 1];
  }
  // Taken before this element's own index is pushed, or it would become its own parent. The root
  // gets -1.
  e.parent = r->open.empty() ? -1 : r->open.back();
  r->document->elements.push_back(e);
  r->open.push_back(static_cast<int>(r->document->elements.size() - 1));
}

void XMLCALL on_end(void* data, const XML_Char*) {
  auto* r = static_cast<Reading*>(data);
  int done = r->open.back();
  r->open.pop_back();
  SvgElement& e = r->document->elements[static_cast<size_t>(done)];
  // A title's text is complete at its end tag, so it is copied to the parent here and not in
  // on_text.
  if (e.name == "title" && e.parent >= 0) {
    r->document->elements[static_cast<size_t>(e.parent)].title = e.text;
  }
}

void XMLCALL on_text(void* data, const XML_Char* text, int length) {
  auto* r = static_cast<Reading*>(data);
  if (r->open.empty()) return;
  // Expat may deliver one run of text in several calls, so each piece is appended.
  r->document->elements[static_cast<size_t>(r->open.back())].text.append(
      text, static_cast<size_t>(length));
}

}  // namespace

std::vector<const SvgElement*> SvgDocument::of_class(
    const std::string& cls) const {
  std::vector<const SvgElement*> found;
  for (const SvgElement& e : elements) {
    auto c = e.attributes.find("class");
    // The whole attribute is compared: an element of class "a b" is not found under "a".
    if (c != e.attributes.end() && c->second == cls) found.push_back(&e);
  }
  return found;
}

std::vector<const SvgElement*> SvgDocument::named(
    const std::string& name) const {
  std::vector<const SvgElement*> found;
  for (const SvgElement& e : elements) {
    if (e.name == name) found.push_back(&e);
  }
  return found;
}

SvgDocument read_svg(const std::string& xml) {
  SvgDocument document;
  Reading reading{&document, {}};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &reading);
  XML_SetElementHandler(parser, on_start, on_end);
  XML_SetCharacterDataHandler(parser, on_text);
  // The final 1 says that no more input follows, so an element left open is an error too. Elements
  // read before an error stay in the list.
  document.well_formed =
      XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) ==
      XML_STATUS_OK;
  if (!document.well_formed) {
    // The message and line come from the parser, so they are fetched before it is freed.
    document.error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) +
                     " at line " +
                     std::to_string(XML_GetCurrentLineNumber(parser));
  }
  XML_ParserFree(parser);
  return document;
}

double number_attribute(const SvgElement& e, const char* name) {
  auto a = e.attributes.find(name);
  EXPECT_NE(a, e.attributes.end()) << e.name << " has no " << name;
  return a == e.attributes.end() ? 0 : std::atof(a->second.c_str());
}

MapBox svg_text_box(const SvgElement& text) {
  double scale = 1;
  auto t = text.attributes.find("transform");
  if (t != text.attributes.end()) {
    EXPECT_EQ(t->second.compare(0, 6, "scale("), 0) << t->second;
    // Skips the 6 characters of "scale(", and atof stops at the bracket: "scale(0.5)" gives 0.5,
    // which takes an x of 20 to 10.
    scale = std::atof(t->second.c_str() + 6);
  }
  std::string anchor = text.attributes.count("text-anchor") != 0
                           ? text.attributes.at("text-anchor")
                           : "start";
  TextAnchor a = anchor == "middle" ? TextAnchor::middle
                 : anchor == "end"  ? TextAnchor::end
                                    : TextAnchor::start;
  return text_box(number_attribute(text, "x") * scale,
                  number_attribute(text, "y") * scale,
                  number_attribute(text, "font-size") * scale, a, text.text,
                  text.attributes.count("font-weight") != 0);
}

MapBox svg_rect_box(const SvgElement& rect) {
  double x = number_attribute(rect, "x"), y = number_attribute(rect, "y");
  return {x, y, x + number_attribute(rect, "width"),
          y + number_attribute(rect, "height")};
}

std::vector<std::vector<SvgPoint>> svg_path_rings(const std::string& d) {
  std::vector<std::vector<SvgPoint>> rings;
  size_t at = 0;
  while (at < d.size()) {
    char c = d[at];
    if (c == 'M') {
      rings.emplace_back();
      ++at;
    } else if (c == 'Z' || c == ' ') {
      ++at;
    } else {
      char* end = nullptr;
      // strtod skips leading blanks, so "M1 2 3 4Z" gives one ring of (1, 2) and (3, 4). Z adds no
      // closing point: inside_rings and rings_area join the last point to the first themselves.
      double x = std::strtod(d.c_str() + at, &end);
      double y = std::strtod(end, &end);
      EXPECT_FALSE(rings.empty()) << "a point before M";
      if (rings.empty()) return rings;
      rings.back().push_back({x, y});
      at = static_cast<size_t>(end - d.c_str());
    }
  }
  return rings;
}

bool inside_rings(const std::vector<std::vector<SvgPoint>>& rings, double x,
                  double y) {
  bool inside = false;
  for (const std::vector<SvgPoint>& ring : rings) {
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const SvgPoint& a = ring[i];
      const SvgPoint& b = ring[j];
      // An end exactly at y counts as not above, so a line passing through a corner is not counted
      // twice there. Ends on different sides also keep the division below from dividing by zero.
      if ((a.y > y) != (b.y > y) &&
          x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
        inside = !inside;
      }
    }
  }
  return inside;
}

double rings_area(const std::vector<std::vector<SvgPoint>>& rings) {
  double sum = 0;
  for (const std::vector<SvgPoint>& ring : rings) {
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      // Twice the signed area: the square (0,0) (2,0) (2,2) (0,2) sums to 8, so 4 is returned. A
      // hole running the other way has the opposite sign and is subtracted.
      sum += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
    }
  }
  return std::fabs(sum / 2);
}

std::map<std::string, std::string> area_fills(const SvgDocument& map) {
  std::map<std::string, std::string> fills;
  for (const SvgElement* area : map.of_class("county-area")) {
    fills[area->attributes.at("data-county")] = area->attributes.at("fill");
  }
  return fills;
}
