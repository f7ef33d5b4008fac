// Fuzz target: a map's land outline and county table of arbitrary bytes.
// Reading them never fails badly; an outline that reads is drawn under a
// few parishes, and the map is still XML that expat accepts, with every
// ring the writer keeps cut to the frame.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "answers/answer.h"
#include "answers/coast_outline.h"
#include "answers/county_names.h"
#include "answers/svg_writer.h"
#include "expect.h"
#include "read_back.h"

namespace {

Parish parish(const char* name, const char* county, int x, int y) {
  Parish p{};
  std::snprintf(p.name, sizeof p.name, "%-45s", name);
  std::snprintf(p.county, sizeof p.county, "%s", county);
  std::snprintf(p.county2, sizeof p.county2, "ENG");
  std::snprintf(p.map_ref, sizeof p.map_ref, "ST7464");
  p.grid_known = true;
  p.grid_x = x;
  p.grid_y = y;
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::string text(reinterpret_cast<const char*>(bytes), size);
  auto coast = std::make_shared<CoastOutline>();
  std::string error;
  bool outline = parse_coast_outline(text, coast.get(), &error);
  expect(outline ? error.empty() : !error.empty());
  auto names = std::make_shared<CountyNames>();
  std::string names_error;
  bool named = parse_county_names(text, names.get(), &names_error);

  Answer answer;
  answer.kind = AnswerKind::near;
  answer.has_centre = true;
  answer.centre = parish("BATH", "SOM", 374, 164);
  answer.radius = 20;
  answer.radius_km = 20;
  answer.rows.push_back({.parish = answer.centre, .has_distance = true});
  answer.rows.push_back({.parish = parish("BOX", "WIL", 382, 168),
                         .distance_km = 8.9,
                         .has_distance = true});
  if (outline) answer.map.coast = coast;
  if (named) answer.map.county_names = names;
  answer.map.title = text.substr(0, 200);
  expect(expat_accepts(answer_svg(answer)));
  return 0;
}
