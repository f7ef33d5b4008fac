#include "answers/svg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "answers/answer_fixtures.h"
#include "answers/county_colours.h"
#include "harness.h"
#include "svg_document.h"

namespace {

// A second opinion on the well-formedness, where the machine has xmllint.
void check_with_xmllint(const std::string& svg) {
  // Without xmllint the check passes silently, so on such a machine only read_svg() judges the
  // form.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return;
  TempDir dir;
  write_file(dir.file("map.svg"), svg);
  // The single quotes keep a temporary path with spaces in one shell argument.
  std::string command = "xmllint --noout '" + dir.file("map.svg") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << svg;
}

// An EXPECT rather than an ASSERT, because ASSERT cannot be used in a function that returns a
// value. After a parse error the caller still gets the document, so a test that indexes elements
// may need its own check first.
SvgDocument read_map(const std::string& svg) {
  SvgDocument document = read_svg(svg);
  EXPECT_TRUE(document.well_formed) << document.error;
  return document;
}

// A hundred parishes a kilometre apart in a block: far more than their
// labels have room for.
Answer crowded_answer() {
  // One row of the fixture is kept and a hundred are added, hence the 101 dots expected below.
  // Number 1 goes to (377, 166), number 10 to (376, 167) and number 100 to (376, 176), so no two
  // of the added parishes share a square.
  Answer a = near_bath_answer();
  a.rows.resize(1);
  for (int i = 1; i <= 100; ++i) {
    std::string name = "PARISH NUMBER " + std::to_string(i);
    a.rows.push_back(fixture_row(
        fixture_parish(name.c_str(), "SOM", "", 376 + i % 10, 166 + i / 10),
        &a.centre));
  }
  return a;
}

// A square island 20 km across round Bath, a lake in it, and an island far
// away in the north.
std::shared_ptr<CoastOutline> fixture_coast() {
  // The outline is in metres and the map in kilometres: 364000 to 384000 east is x 364 to 384. L
  // rings are land and H rings are holes in it, and each ring repeats its first point to close.
  // Bath at (374.5, 164.5) is on the island, clear of the lake at x 380 to 382, y 170 to 172.
  auto coast = std::make_shared<CoastOutline>();
  std::string error;
  EXPECT_TRUE(parse_coast_outline(
      "L 364000,154000 384000,154000 384000,174000 364000,174000 "
      "364000,154000\n"
      "H 380000,170000 380000,172000 382000,172000 382000,170000 "
      "380000,170000\n"
      "L 300000,900000 310000,900000 310000,910000 300000,900000\n",
      coast.get(), &error))
      << error;
  return coast;
}

// The labels of a map: the centre's and the others.
std::vector<const SvgElement*> labels_of(const SvgDocument& map) {
  // The centre's label has a class of its own, so counting "label" alone leaves it out. It comes
  // last in this list.
  std::vector<const SvgElement*> all = map.of_class("label");
  for (const SvgElement* e : map.of_class("centre-name")) all.push_back(e);
  return all;
}

TEST(SvgWriter, AWellFormedMapWithADotPerParishTheCentreAndTheCircle) {
  struct Case {
    const char* what;
    Answer answer;
    // Only rows with a grid position count: the find answer has 3 rows, as its title says, but 2
    // dots.
    size_t dots;
    size_t centres;
    bool circle;
    const char* title;
  };
  const Case cases[] = {
      {"near, miles", near_bath_answer(), 4, 1, true,
       "4 parishes within 10 miles of BATH (SOM, ST7464)"},
      {"near, km", near_bath_answer(Unit::km), 4, 1, true,
       "4 parishes within 16.09 km of BATH (SOM, ST7464)"},
      {"crowded", crowded_answer(), 101, 1, true,
       "101 parishes within 10 miles of BATH (SOM, ST7464)"},
      {"find, one without a position", find_answer(), 2, 0, false,
       "3 parishes found for ASH by exact name"},
      {"distance", distance_answer(), 2, 1, false,
       "BATH (SOM, ST7464) to BATHFORD (SOM, ST7966): 3.35 miles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = answer_svg(c.answer);
    check_with_xmllint(svg);
    SvgDocument map = read_map(svg);
    // An ASSERT, since the lines below index the first element.
    ASSERT_FALSE(map.elements.empty());
    EXPECT_EQ(map.elements[0].name, "svg");
    EXPECT_EQ(map.elements[0].attributes["xmlns"],
              "http://www.w3.org/2000/svg");
    // The same words are expected twice: as the root's <title> child and as the visible text of
    // class "title".
    EXPECT_EQ(map.elements[0].title, c.title);
    ASSERT_EQ(map.of_class("title").size(), 1u);
    EXPECT_EQ(map.of_class("title")[0]->text, c.title);

    // Each dot stands at the middle of its parish's kilometre square,
    // north up, and names its parish on hover.
    std::vector<const SvgElement*> dots = map.of_class("parish");
    EXPECT_EQ(dots.size(), c.dots);
    for (const AnswerRow& row : c.answer.rows) {
      if (!row.parish.grid_known) continue;
      size_t drawn = 0;
      for (const SvgElement* dot : dots) {
        // Exact comparison works because a whole number plus a half has an exact binary form:
        // square (374, 164) gives 374.5 and -164.5. A writer that rounded these coordinates to
        // whole numbers would fail here.
        if (number_attribute(*dot, "cx") == row.parish.grid_x + 0.5 &&
            number_attribute(*dot, "cy") == -(row.parish.grid_y + 0.5)) {
          ++drawn;
          // Only the start of the hover title is compared, so more may follow the name. Every dot
          // at this spot must pass, so fixture parishes in one square need titles that begin
          // alike.
          EXPECT_EQ(dot->title.compare(0, trimmed(row.parish.name).size(),
                                       trimmed(row.parish.name)),
                    0)
              << dot->title;
        }
      }
      EXPECT_GE(drawn, 1u) << row.parish.name;
    }
    for (const SvgElement* dot : dots) EXPECT_FALSE(dot->title.empty());

    // The centre's mark and the circle round the same point.
    EXPECT_EQ(map.of_class("centre").size(), c.centres);
    // Every case with a centre uses Bath, ST7464. Square ST begins at (300, 100), which makes its
    // grid position (374, 164) and its mark (374.5, -164.5).
    for (const SvgElement* centre : map.of_class("centre")) {
      EXPECT_EQ(number_attribute(*centre, "cx"), 374.5);
      EXPECT_EQ(number_attribute(*centre, "cy"), -164.5);
    }
    std::vector<const SvgElement*> circle = map.of_class("radius");
    ASSERT_EQ(circle.size(), c.circle ? 1u : 0u);
    if (c.circle) {
      // The tolerance, one metre on the ground, allows for a radius converted from miles and
      // rounded when written.
      EXPECT_NEAR(number_attribute(*circle[0], "r"), c.answer.radius_km, 1e-3);
      EXPECT_EQ(number_attribute(*circle[0], "cx"), 374.5);
      EXPECT_EQ(number_attribute(*circle[0], "cy"), -164.5);
    }
    if (c.centres > 0) {
      ASSERT_EQ(map.of_class("centre-name").size(), 1u);
      EXPECT_EQ(map.of_class("centre-name")[0]->text, "BATH");
    }
    EXPECT_EQ(map.of_class("scale").size(), 2u);  // the bar and its length
    EXPECT_FALSE(map.of_class("grid-value").empty());
    // Styles only as attributes: a page's Content-Security-Policy may
    // forbid a <style> element and style attributes.
    EXPECT_TRUE(map.named("style").empty());
    for (const SvgElement& e : map.elements) {
      EXPECT_EQ(e.attributes.count("style"), 0u) << e.name;
    }
  }
}

// What must hold of the labels of any map: none overlaps another, and each
// lies inside the frame, so clear of the title above it.
void check_labels(const SvgDocument& map) {
  // An ASSERT that fails here returns from this helper only, and the calling test carries on.
  ASSERT_EQ(map.of_class("frame").size(), 1u);
  MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
  ASSERT_EQ(map.of_class("title").size(), 1u);
  MapBox title = svg_text_box(*map.of_class("title")[0]);
  std::vector<const SvgElement*> labels = labels_of(map);
  // boxes[j] belongs to labels[j]. Each label is compared with those before it and then added, so
  // every pair is tested once. The two lists must grow in step or the failure messages name the
  // wrong label.
  std::vector<MapBox> boxes;
  for (const SvgElement* label : labels) {
    MapBox box = svg_text_box(*label);
    EXPECT_TRUE(box.inside(frame)) << label->text;
    EXPECT_FALSE(box.overlaps(title)) << label->text;
    for (size_t j = 0; j < boxes.size(); ++j) {
      EXPECT_FALSE(box.overlaps(boxes[j]))
          << label->text << " and " << labels[j]->text;
    }
    boxes.push_back(box);
  }
  // Grid numbers stay in the frame and clear of the labels.
  for (const SvgElement* value : map.of_class("grid-value")) {
    // Grid numbers are compared with the labels but not with one another.
    MapBox box = svg_text_box(*value);
    EXPECT_TRUE(box.inside(frame)) << value->text;
    for (size_t j = 0; j < boxes.size(); ++j) {
      EXPECT_FALSE(box.overlaps(boxes[j]))
          << value->text << " and " << labels[j]->text;
    }
  }
}

TEST(SvgWriter, LabelsNeitherOverlapNorLeaveTheFrameAndTheCentreHasOne) {
  for (const Answer& answer : {crowded_answer(), near_bath_answer(),
                               find_answer(), distance_answer()}) {
    SvgDocument map = read_map(answer_svg(answer));
    check_labels(map);
  }
  SvgDocument crowded = read_map(answer_svg(crowded_answer()));
  size_t labels = crowded.of_class("label").size();
  // check_labels() would pass a map with no labels at all, so a lower bound is needed. The upper
  // bound shows that names without room are dropped.
  EXPECT_GT(labels, 0u);
  EXPECT_LT(labels, 100u);
  EXPECT_EQ(crowded.of_class("centre-name").size(), 1u);
}

TEST(SvgWriter, NamesAreEscapedAndReadBackWhole) {
  SvgDocument map = read_map(answer_svg(near_bath_answer()));
  std::vector<std::string> labels;
  for (const SvgElement* e : map.of_class("label")) labels.push_back(e->text);
  // The text is compared after parsing, so the entities must have been turned back into the
  // original characters.
  EXPECT_NE(std::find(labels.begin(), labels.end(), "ST MARY'S & <ST JOHN'S>"),
            labels.end());
  EXPECT_EQ(xml_escaped("A&B<C>\"D'"), "A&amp;B&lt;C&gt;&quot;D&apos;");
}

TEST(SvgWriter, BytesThatXmlCannotHoldBecomeReplacementCharacters) {
  // U+FFFD in UTF-8.
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    std::string in;
    std::string out;
  };
  // Replacement goes byte by byte: a sequence that is not valid gives one mark for each of its
  // bytes, so the three bytes of a surrogate give three. The literal with the control byte is
  // split in two because "\x01b" would be read as a single escape.
  const Case cases[] = {
      {"caf\xC3\xA9", "caf\xC3\xA9"},        // UTF-8 kept
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},  // a three-byte character
      {"a\x01"
       "b",
       "a" + R + "b"},  // control bytes
      {"tab\there", "tab" + R + "here"},
      {"\x7F", R},
      {"\xFF\xFE", R + R},          // not UTF-8 at all
      {"\xC3", R},                  // cut short
      {"\xC0\xAF", R + R},          // an overlong form
      {"\xED\xA0\x80", R + R + R},  // a surrogate
      {"\xE2\x82", R + R},
  };
  for (const Case& c : cases) EXPECT_EQ(xml_escaped(c.in), c.out) << c.in;

  Answer hostile = near_bath_answer();
  // Bad bytes, markup characters and a sequence cut short by the end of the string, all in one
  // title. The first two bytes give one mark each, <&> survives the round trip, and the last byte
  // gives one more mark.
  hostile.map.title = "Bath \x01\xFF<&> \xC3";
  SvgDocument map = read_map(answer_svg(hostile));
  EXPECT_EQ(map.of_class("title")[0]->text, "Bath " + R + R + "<&> " + R);
}

// Numbers at their extremes: every number of an attribute is the number
// formatted, and a radius that is not a distance above 0 draws no circle,
// so that the frame stays round the parishes.
TEST(SvgWriter, NumbersAtTheirExtremesStayNumbers) {
  const double nan = std::nan("");
  const struct {
    double radius_km;
    double distance_km;
    bool circle;
  } cases[] = {
      {1e44, 1e308, true},          {4.9e-324, -0.0, true},
      {-HUGE_VAL, HUGE_VAL, false}, {nan, nan, false},
      {-1e308, 5e-324, false},      {0, -1e308, false},
  };
  const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius_km);
    Answer answer = near_bath_answer();
    answer.radius_km = c.radius_km;
    for (AnswerRow& row : answer.rows) row.distance_km = c.distance_km;
    SvgDocument map = read_map(answer_svg(answer));
    EXPECT_EQ(map.of_class("radius").size(), c.circle ? 1u : 0u);
    for (const SvgElement& e : map.elements) {
      for (const char* name : {"x", "y", "cx", "cy", "r", "width", "height"}) {
        auto a = e.attributes.find(name);
        if (a == e.attributes.end()) continue;
        EXPECT_TRUE(std::regex_match(a->second, number))
            << e.name << " " << name << "=" << a->second;
      }
    }
    // The parishes are still in the frame.
    const SvgElement* frame = map.of_class("frame").at(0);
    EXPECT_LT(number_attribute(*frame, "width"), 100);
  }
}

TEST(SvgWriter, TheScaleBarIsARoundLengthInTheAnswersUnit) {
  for (Unit unit : {Unit::miles, Unit::km}) {
    SvgDocument map = read_map(answer_svg(near_bath_answer(unit)));
    // The bar comes first and its length second, so scale[1] is the text.
    std::vector<const SvgElement*> scale = map.of_class("scale");
    ASSERT_EQ(scale.size(), 2u);
    // A quarter of the frame's 16 km is about 4 km, 2.5 miles.
    EXPECT_EQ(scale[1]->text, unit == Unit::miles ? "2 miles" : "2 km");
    EXPECT_EQ(map.of_class("grid-value").size() > 0, true);
  }
}

TEST(SvgWriter, LandIsFilledInTheFrameAndRingsOutsideItLeftOut) {
  Answer answer = near_bath_answer();
  answer.map.coast = fixture_coast();
  SvgDocument map = read_map(answer_svg(answer));
  ASSERT_EQ(map.of_class("sea").size(), 1u);
  ASSERT_EQ(map.of_class("land").size(), 1u);
  const SvgElement& land = *map.of_class("land")[0];
  EXPECT_EQ(land.attributes.at("stroke"), "none");  // no coast along cuts
  // With even-odd filling a ring inside another makes a hole: Bath is inside one ring and filled,
  // the lake is inside two and left open.
  EXPECT_EQ(land.attributes.at("fill-rule"), "evenodd");
  std::vector<std::vector<SvgPoint>> rings =
      svg_path_rings(land.attributes.at("d"));
  // The island and its lake; the island in the north is far off the map.
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_TRUE(inside_rings(rings, 374.5, -164.5));  // Bath, on land
  EXPECT_FALSE(inside_rings(rings, 381, -171));     // in the lake
  // The frame shows less than the whole island: its rings are cut to it.
  MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
  // Only the east and west edges are checked, with a margin of one per cent of the frame's width
  // for rings cut a little outside it.
  for (const auto& ring : rings) {
    for (const SvgPoint& p : ring) {
      EXPECT_GE(p.x, frame.left - frame.width() * 0.01);
      EXPECT_LE(p.x, frame.right + frame.width() * 0.01);
    }
  }
  EXPECT_NE(
      std::find_if(
          map.of_class("note").begin(), map.of_class("note").end(),
          [](const SvgElement* e) { return e->text == COAST_ATTRIBUTION; }),
      map.of_class("note").end());
}

TEST(SvgWriter, WithoutTheOutlineNoLandAndANote) {
  Answer answer = near_bath_answer();
  answer.map.coast_note = "No land drawn: coast/gb-land.txt not found";
  SvgDocument map = read_map(answer_svg(answer));
  EXPECT_TRUE(map.of_class("land").empty());
  std::vector<std::string> notes;
  for (const SvgElement* e : map.of_class("note")) notes.push_back(e->text);
  // Comparing the whole list also shows that the coast attribution is absent when no coast is
  // drawn.
  EXPECT_EQ(notes, std::vector<std::string>{answer.map.coast_note});
}

// The view of a map: its viewBox.
MapBox view_of(const SvgDocument& map) {
  // The viewBox holds left, top, width and height, while a MapBox takes four edges, so the size is
  // added to the corner.
  std::istringstream view(map.elements.at(0).attributes.at("viewBox"));
  double left = 0, top = 0, width = 0, height = 0;
  view >> left >> top >> width >> height;
  return {left, top, left + width, top + height};
}

TEST(SvgWriter, EveryTextIsInTheViewAndTheNotesClearOfTheScale) {
  Answer narrow = distance_answer();
  narrow.rows[1].parish.grid_y = 400;  // a tall, narrow map
  narrow.rows[1].distance_km = 236;
  narrow.map.coast_note =
      "No land drawn: /a/rather/long/folder/name/of/the/gazetteer/coast/"
      "gb-land.txt: line 12: a point that is not x,y in whole metres";
  Answer unplaced = find_answer();
  unplaced.map.coast_note = narrow.map.coast_note;
  // Sized to a narrow page, with the legend below the frame.
  Answer page = narrow;
  page.map.view.has_size = true;
  page.map.view.width_px = 160;
  page.map.view.height_px = 200;
  for (const Answer& answer : {narrow, unplaced, near_bath_answer(), page}) {
    SvgDocument map = read_map(answer_svg(answer));
    MapBox view = view_of(map);
    for (const SvgElement* text : map.named("text")) {
      EXPECT_TRUE(svg_text_box(*text).inside(view)) << text->text;
    }
    std::vector<const SvgElement*> notes = map.of_class("note");
    std::vector<const SvgElement*> scale = map.of_class("scale");
    ASSERT_EQ(scale.size(), 2u);
    for (size_t i = 0; i < notes.size(); ++i) {
      MapBox box = svg_text_box(*notes[i]);
      EXPECT_FALSE(box.overlaps(svg_text_box(*scale[1]))) << notes[i]->text;
      for (size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(box.overlaps(svg_text_box(*notes[j])));
      }
    }
  }
}

// `answer` with a view of the extent and size given.
Answer viewed(Answer answer, MapBox extent, int width_px, int height_px) {
  MapView& view = answer.map.view;
  view.has_extent = true;
  view.west = extent.left;
  view.south = extent.top;
  view.east = extent.right;
  view.north = extent.bottom;
  view.has_size = true;
  view.width_px = width_px;
  view.height_px = height_px;
  return answer;
}

// How tall a text of the map is on the screen, in pixels, when the map is
// shown at its own size.
double screen_px(const SvgDocument& map, const SvgElement& text) {
  double scale = 1;
  std::sscanf(text.attributes.at("transform").c_str(), "scale(%lf)", &scale);
  return number_attribute(text, "font-size") * scale *
         number_attribute(map.elements[0], "width") / view_of(map).width();
}

TEST(SvgWriter, AViewAskedForIsTheFrameAndDotsBeyondItAreLeftOut) {
  struct Case {
    const char* what;
    MapBox extent;  // west, south, east, north
    int width, height;
    MapBox frame;  // as the map's rect: left, top, right, bottom
    std::vector<std::string> dots;
    bool centre_name;
  };
  const Case cases[] = {
      {"round Bath alone",
       {372, 162, 378, 168},
       300,
       300,
       {372, -168, 378, -162},
       {"BATH"},
       true},
      {"widened to a wide frame",
       {372, 162, 378, 168},
       600,
       300,
       {369, -168, 381, -162},
       {"BATH", "BATHFORD"},
       true},
      {"heightened to a tall frame",
       {368, 158, 380, 170},
       200,
       400,
       {368, -176, 380, -152},
       {"BATH", "BATHFORD", "CHURCH END, \"OLD\" SIDE"},
       true},
      {"east of them all",
       {390, 150, 400, 160},
       200,
       200,
       {390, -160, 400, -150},
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answer answer = viewed(near_bath_answer(), c.extent, c.width, c.height);
    SvgDocument map = read_map(answer_svg(answer));
    ASSERT_EQ(map.of_class("frame").size(), 1u);
    MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
    EXPECT_NEAR(frame.left, c.frame.left, 1e-3);
    EXPECT_NEAR(frame.top, c.frame.top, 1e-3);
    EXPECT_NEAR(frame.right, c.frame.right, 1e-3);
    EXPECT_NEAR(frame.bottom, c.frame.bottom, 1e-3);
    std::vector<std::string> dots;
    for (const SvgElement* dot : map.of_class("parish")) {
      dots.push_back(dot->title.substr(0, dot->title.find(", SOM")));
    }
    EXPECT_EQ(dots, c.dots);
    EXPECT_EQ(map.of_class("centre-name").size(), c.centre_name ? 1u : 0u);
    // The frame is as wide as asked, the picture two pixels more for its
    // border, and every name is at its size on the screen.
    EXPECT_EQ(number_attribute(map.elements[0], "width"), c.width + 2);
    for (const SvgElement* label : labels_of(map)) {
      EXPECT_GE(screen_px(map, *label), 11 - 1e-6) << label->text;
    }
    // What lies on the grid is one group that a page can move.
    EXPECT_EQ(map.of_class("view").size(), 1u);
    // The legend is below the frame, within the picture's width.
    MapBox view = view_of(map);
    for (const SvgElement* entry : map.of_class("legend-entry")) {
      MapBox box = svg_text_box(*entry);
      EXPECT_GT(box.top, frame.bottom) << entry->text;
      EXPECT_TRUE(box.inside(view)) << entry->text;
    }
    check_labels(map);
  }
}

TEST(SvgWriter, AMapSizedToAPageKeepsItsShapeAndHoldsEveryDot) {
  Answer answer = near_bath_answer();
  answer.map.view.has_size = true;
  answer.map.view.width_px = 500;
  answer.map.view.height_px = 250;
  SvgDocument map = read_map(answer_svg(answer));
  MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
  EXPECT_NEAR(frame.width() / frame.height(), 2, 1e-6);
  EXPECT_EQ(map.of_class("parish").size(), answer.rows.size());
  for (const SvgElement* label : labels_of(map)) {
    EXPECT_GE(screen_px(map, *label), 11 - 1e-6) << label->text;
  }
}

TEST(SvgWriter, TheFrameHoldsTheCircleWhereItCrossesLand) {
  // Bath alone in the middle of an island 20 km across, with a circle of
  // 8 km: all of it on land. The same circle on an island far away from
  // the north one is at sea.
  Answer answer = near_bath_answer();
  answer.rows.resize(1);
  answer.radius_km = 8;
  struct Case {
    const char* what;
    bool keep_island;
    bool holds_circle;
  };
  for (const Case& c :
       {Case{"on the island", true, true}, Case{"at sea", false, false}}) {
    SCOPED_TRACE(c.what);
    answer.map.coast = fixture_coast();
    if (!c.keep_island) {
      auto north_only = std::make_shared<CoastOutline>(*answer.map.coast);
      north_only->rings.erase(north_only->rings.begin(),
                              north_only->rings.begin() + 2);
      answer.map.coast = north_only;
    }
    SvgDocument map = read_map(answer_svg(answer));
    MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
    MapBox circle{374.5 - 8, -164.5 - 8, 374.5 + 8, -164.5 + 8};
    EXPECT_EQ(circle.inside(frame), c.holds_circle)
        << frame.left << " " << frame.top << " " << frame.right << " "
        << frame.bottom;
  }
}

TEST(SvgWriter, GridNumbersNameTheSquareOnTheNationalGridOnly) {
  Answer national = near_bath_answer();
  national.map.coast = fixture_coast();
  SvgDocument map = read_map(answer_svg(national));
  std::vector<std::string> values;
  for (const SvgElement* e : map.of_class("grid-value")) {
    values.push_back(e->text);
    // This holds only while the whole map lies in square ST, x 300 to 400 and y 100 to 200. A
    // fixture nearer its edge would bring in other letters.
    EXPECT_TRUE(std::regex_match(e->text, std::regex("ST [0-9][0-9]")))
        << e->text;
  }
  // The letters stand for the hundreds, so the line at x 370 or y 170 reads "ST 70".
  EXPECT_NE(std::find(values.begin(), values.end(), "ST 70"), values.end());

  // The coast is still set here, so it is the flag alone that must keep the land from being drawn.
  Answer other = national;
  other.map.national_grid = false;
  map = read_map(answer_svg(other));
  EXPECT_TRUE(map.of_class("land").empty());  // the outline is on the other
  EXPECT_FALSE(map.of_class("grid-value").empty());
  for (const SvgElement* e : map.of_class("grid-value")) {
    EXPECT_TRUE(std::regex_match(e->text, std::regex("[0-9]+"))) << e->text;
  }
}

TEST(SvgWriter, ANameThatOccursTwiceGetsItsCounty) {
  SvgDocument map = read_map(answer_svg(find_answer()));
  std::vector<std::string> labels;
  for (const SvgElement* e : map.of_class("label")) labels.push_back(e->text);
  // Sorted, so that the order in which labels are placed does not matter.
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"ASH (KEN)", "ASH (SRY)"}));
  // Two of one name in one county: the map reference tells them apart.
  Answer same = find_answer();
  // Moves the Surrey parish at SU8951 to Kent. The county is a fixed character array, so sizeof
  // gives its full size and snprintf keeps the text terminated within it.
  std::snprintf(same.rows[1].parish.county, sizeof same.rows[1].parish.county,
                "KEN");
  map = read_map(answer_svg(same));
  labels.clear();
  for (const SvgElement* e : map.of_class("label")) labels.push_back(e->text);
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"ASH (KEN, SU8951)",
                                              "ASH (KEN, TQ6064)"}));
  // Names that occur once must stay bare, without the county.
  map = read_map(answer_svg(near_bath_answer()));
  for (const SvgElement* e : map.of_class("label")) {
    EXPECT_EQ(e->text.find(" (SOM)"), std::string::npos) << e->text;
  }
}

TEST(SvgWriter, TheLegendGivesEachCountyItsCodeNameAndColour) {
  Answer answer = near_bath_answer();
  auto names = std::make_shared<CountyNames>();
  (*names)["SOM"] = "Somerset";
  answer.map.county_names = names;
  SvgDocument map = read_map(answer_svg(answer));
  std::vector<std::string> entries;
  for (const SvgElement* e : map.of_class("legend-entry")) {
    entries.push_back(e->text);
  }
  // WIL has no name in the table: its code is shown.
  EXPECT_EQ(entries, (std::vector<std::string>{"SOM  Somerset", "WIL"}));
  // The legend lies beside the frame and so covers no dot.
  MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
  for (const SvgElement* e : map.of_class("legend-entry")) {
    EXPECT_GT(svg_text_box(*e).left, frame.right);
  }
  // The two counties' dots have different colours.
  std::vector<std::string> fills;
  // A dot takes its colour from the group around it. A dot's parent is an index into elements, so
  // comparing addresses finds the groups that hold dots, and each such group gives one fill.
  for (const SvgElement& e : map.elements) {
    if (e.name == "g" && e.attributes.count("fill") != 0 && e.parent >= 0) {
      bool has_dot = false;
      for (const SvgElement* dot : map.of_class("parish")) {
        has_dot =
            has_dot || &map.elements[static_cast<size_t>(dot->parent)] == &e;
      }
      if (has_dot) fills.push_back(e.attributes.at("fill"));
    }
  }
  EXPECT_EQ(fills.size(), 2u);
}

TEST(SvgWriter, DotsAndLabelsNameTheRecordOfTheirParish) {
  // Two parishes in one kilometre square and two of one name: only the
  // record number tells which parish a dot or a label is.
  Answer answer = numbered_answer();
  SvgDocument map = read_map(answer_svg(answer));
  std::vector<const SvgElement*> dots = map.of_class("parish");
  ASSERT_EQ(dots.size(), answer.rows.size());
  std::set<long> records;
  for (const SvgElement* dot : dots) {
    ASSERT_EQ(dot->attributes.count("data-record"), 1u);
    long record = std::stol(dot->attributes.at("data-record"));
    records.insert(record);
    const AnswerRow* row = nullptr;
    for (const AnswerRow& r : answer.rows) {
      if (r.parish.record == record) row = &r;
    }
    ASSERT_NE(row, nullptr) << record;
    // In its own square, if not at its centre where it shares the square.
    EXPECT_NEAR(number_attribute(*dot, "cx"), row->parish.grid_x + 0.5, 0.5);
    EXPECT_NEAR(number_attribute(*dot, "cy"), -(row->parish.grid_y + 0.5), 0.5);
    EXPECT_EQ(
        dot->title.rfind(
            trimmed(row->parish.name) + ", " + row->parish.county + ",", 0),
        0u)
        << dot->title;
  }
  EXPECT_EQ(records, (std::set<long>{12, 30, 31, 41}));
  std::vector<const SvgElement*> labels = map.of_class("label");
  ASSERT_FALSE(labels.empty());
  for (const SvgElement* label : labels) {
    long record = std::stol(label->attributes.at("data-record"));
    for (const AnswerRow& r : answer.rows) {
      if (r.parish.record != record) continue;
      EXPECT_EQ(label->text.rfind(trimmed(r.parish.name), 0), 0u)
          << label->text;
    }
  }
  ASSERT_EQ(map.of_class("centre-name").size(), 1u);
  EXPECT_EQ(map.of_class("centre-name")[0]->attributes.at("data-record"), "12");
  // Parishes not read from a file carry no number.
  SvgDocument made_up = read_map(answer_svg(near_bath_answer()));
  for (const SvgElement& e : made_up.elements) {
    EXPECT_EQ(e.attributes.count("data-record"), 0u) << e.name;
  }
}

// The radius of a map's dots in screen pixels.
double dot_pixels(const SvgDocument& map) {
  // The radius is in map units, so it is scaled by the pixel width over the viewBox width: a
  // radius of 0.5 in a view 200 wide shown at 800 pixels is 2 pixels.
  std::istringstream view(map.elements.at(0).attributes.at("viewBox"));
  double left = 0, top = 0, width = 0;
  view >> left >> top >> width;
  return number_attribute(*map.of_class("parish").at(0), "r") *
         number_attribute(map.elements[0], "width") / width;
}

TEST(SvgWriter, MoreDotsAreSmallerAndLabelsFollowTheScale) {
  Answer few = near_bath_answer();
  // Both answers get the same radius, so the number of dots is what differs between the two maps.
  few.radius_km = 200;
  Answer many = few;
  // A hundred by a hundred dots, 2 km apart, from (280, 70) to (478, 268). The farthest corner is
  // about 147 km from Bath, well within the 200 km circle.
  for (int x = 0; x < 200; x += 2) {
    for (int y = 0; y < 200; y += 2) {
      many.rows.push_back(fixture_row(
          fixture_parish("DOT", "SOM", "", 280 + x, 70 + y), &many.centre));
    }
  }
  SvgDocument map = read_map(answer_svg(many));
  EXPECT_LT(dot_pixels(map), dot_pixels(read_map(answer_svg(few))));
  double r_many = number_attribute(*map.of_class("parish").at(0), "r");
  // The dots cover a small share of the frame.
  MapBox frame = svg_rect_box(*map.of_class("frame")[0]);
  // The areas of the dots are simply added, so any overlap counts twice and the true cover is no
  // larger than this.
  double covered = static_cast<double>(map.of_class("parish").size()) * 3.1416 *
                   r_many * r_many;
  EXPECT_LT(covered, frame.width() * frame.height() * 0.05);
  check_labels(map);
}

}  // namespace

namespace {

// An area of grid km from (west, south) to (east, north), its code written
// at its middle.
MapArea square_area(const std::string& county, double west, double south,
                    double east, double north) {
  MapArea area;
  area.county = county;
  area.rings.push_back({{{west, south},
                         {east, south},
                         {east, north},
                         {west, north},
                         {west, south}}});
  area.has_label = true;
  area.label = {(west + east) / 2, (south + north) / 2};
  return area;
}

// A find answer over strips of county land 10 km wide from grid x 300
// eastwards, each with one parish in its middle, the map's view 130 km
// square over them; `colours` numbers the counties in turn.
Answer strips_answer(int strips) {
  Answer a;
  a.kind = AnswerKind::find;
  a.query = "STRIP";
  auto colours = std::make_shared<std::map<std::string, size_t>>();
  for (int i = 0; i < strips; ++i) {
    std::string code = std::string(i < 9 ? "S0" : "S") + std::to_string(i + 1);
    double west = 300 + 10 * i;
    a.map.county_areas.push_back(square_area(code, west, 100, west + 10, 230));
    (*colours)[code] = static_cast<size_t>(i) % PALETTE_SIZE;
    a.rows.push_back(
        fixture_row(fixture_parish("STRIP", code.c_str(), "",
                                   static_cast<int>(west) + 5, 120),
                    nullptr));
  }
  // Far outside the view: a county that is not on the map.
  a.map.county_areas.push_back(square_area("FAR", 900, 900, 910, 910));
  (*colours)["FAR"] = 1;
  a.map.county_colours = colours;
  a.map.view.has_extent = true;
  a.map.view.west = 300;
  a.map.view.south = 100;
  a.map.view.east = 430;
  a.map.view.north = 230;
  return a;
}

}  // namespace

TEST(SvgWriter, DotsThatShareASquareStandSideBySideEachNamingItsParish) {
  for (int sharing : {2, 3, 5}) {
    SCOPED_TRACE(sharing);
    Answer answer = near_bath_answer();
    answer.rows.resize(1);
    for (int i = 0; i < sharing; ++i) {
      std::string name = "SHARING " + std::to_string(i + 1);
      answer.rows.push_back(
          fixture_row(fixture_parish(name.c_str(), "SOM", "ST7860", 378, 160),
                      &answer.centre));
    }
    SvgDocument map = read_map(answer_svg(answer));
    std::vector<const SvgElement*> dots;
    std::set<std::string> titles;
    for (const SvgElement* dot : map.of_class("parish")) {
      if (dot->title.rfind("SHARING ", 0) != 0) continue;
      dots.push_back(dot);
      titles.insert(dot->title.substr(0, dot->title.find(',')));
    }
    ASSERT_EQ(dots.size(), static_cast<size_t>(sharing));
    EXPECT_EQ(titles.size(), static_cast<size_t>(sharing));
    for (size_t i = 0; i < dots.size(); ++i) {
      double x = number_attribute(*dots[i], "cx");
      double y = number_attribute(*dots[i], "cy");
      double r = number_attribute(*dots[i], "r");
      // Round the middle of their square, and clear of each other.
      EXPECT_NEAR(x, 378.5, 4 * r);
      EXPECT_NEAR(y, -160.5, 4 * r);
      for (size_t j = 0; j < i; ++j) {
        double gap = std::hypot(x - number_attribute(*dots[j], "cx"),
                                y - number_attribute(*dots[j], "cy"));
        EXPECT_GE(gap, 2 * r) << dots[i]->title << " / " << dots[j]->title;
      }
    }
    // The dot of a square of its own stays at the square's middle.
    for (const SvgElement* dot : map.of_class("parish")) {
      if (dot->title.rfind("BATH,", 0) != 0) continue;
      EXPECT_EQ(number_attribute(*dot, "cx"), 374.5);
      EXPECT_EQ(number_attribute(*dot, "cy"), -164.5);
    }
  }
}

TEST(SvgWriter, CountyAreasAreTintedBorderedAndColouredAsTheCallerSays) {
  Answer answer = strips_answer(3);
  SvgDocument map = read_map(answer_svg(answer));
  std::vector<const SvgElement*> areas = map.of_class("county-area");
  // The county far outside the view is left out.
  ASSERT_EQ(areas.size(), 3u);
  for (const SvgElement* area : areas) {
    const std::string& code = area->attributes.at("data-county");
    size_t colour = answer.map.county_colours->at(code);
    EXPECT_EQ(area->attributes.at("fill"), COUNTY_PALETTE[colour]) << code;
    const SvgElement& group = map.elements[static_cast<size_t>(area->parent)];
    // A light tint, with a border drawn round it.
    double opacity = std::stod(group.attributes.at("fill-opacity"));
    EXPECT_GT(opacity, 0);
    EXPECT_LT(opacity, 0.5);
    EXPECT_NE(group.attributes.at("stroke"), "none");
  }
  // The dots take their county's colour from the same numbers.
  for (const SvgElement* dot : map.of_class("parish")) {
    const SvgElement& group = map.elements[static_cast<size_t>(dot->parent)];
    std::string code = dot->title.substr(dot->title.find(", ") + 2, 3);
    EXPECT_EQ(group.attributes.at("fill"),
              COUNTY_PALETTE[answer.map.county_colours->at(code)])
        << dot->title;
  }
  bool said = false;
  for (const SvgElement* note : map.of_class("note")) {
    said = said || note->text ==
                       "Areas drawn from the nearest parish's position, not "
                       "historic boundaries";
  }
  EXPECT_TRUE(said);
  // Without areas the map has none, and says nothing of them.
  SvgDocument plain = read_map(answer_svg(near_bath_answer()));
  EXPECT_TRUE(plain.of_class("county-area").empty());
  for (const SvgElement* note : plain.of_class("note")) {
    EXPECT_EQ(note->text.find("Areas"), std::string::npos) << note->text;
  }
}

// Areas made of their cells are filled alone: the borders between counties
// are one path over them, and only what comes near the frame is drawn.
TEST(SvgWriter, CountyAreasOfCellsAreFilledWithTheirBordersDrawnOverThem) {
  Answer answer = strips_answer(3);
  answer.map.areas_of_cells = true;
  for (double x : {310.0, 320.0}) {
    answer.map.county_borders.push_back({{{x, 100}, {x, 165}, {x, 230}}});
  }
  answer.map.county_borders.push_back({{{900, 900}, {910, 900}}});
  SvgDocument map = read_map(answer_svg(answer));
  std::vector<const SvgElement*> areas = map.of_class("county-area");
  ASSERT_EQ(areas.size(), 3u);
  for (const SvgElement* area : areas) {
    const SvgElement& group = map.elements[static_cast<size_t>(area->parent)];
    EXPECT_EQ(group.attributes.at("stroke"), "none");
    EXPECT_GT(std::stod(group.attributes.at("fill-opacity")), 0);
  }
  std::vector<const SvgElement*> borders = map.of_class("county-borders");
  ASSERT_EQ(borders.size(), 1u);
  const SvgElement& drawn = *borders[0];
  EXPECT_EQ(drawn.attributes.at("fill"), "none");
  EXPECT_NE(drawn.attributes.at("stroke"), "none");
  // Two lines, each of three points, north negated; the far one left out.
  const std::string& d = drawn.attributes.at("d");
  EXPECT_EQ(std::count(d.begin(), d.end(), 'M'), 2) << d;
  EXPECT_NE(d.find("M310 -100 310 -165 310 -230"), std::string::npos) << d;
  EXPECT_EQ(d.find("900"), std::string::npos) << d;
  // The borders lie over the areas they part.
  EXPECT_GT(borders[0] - &map.elements[0], areas.back() - &map.elements[0]);

  // Joined areas draw their own outlines, and no borders apart.
  answer.map.areas_of_cells = false;
  EXPECT_TRUE(read_map(answer_svg(answer)).of_class("county-borders").empty());
}

TEST(SvgWriter, TheLegendListsTheCountiesOnTheMapUpToTwelveElseTheCodesStand) {
  struct Case {
    int strips;
    size_t legend_rows;  // the counties on the map, or none beyond twelve
    size_t codes;        // written in their areas
  };
  const Case cases[] = {{1, 1, 0}, {12, 12, 0}, {13, 0, 13}, {20, 0, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strips);
    Answer answer = strips_answer(c.strips);
    SvgDocument map = read_map(answer_svg(answer));
    std::vector<const SvgElement*> rows = map.of_class("legend-entry");
    EXPECT_EQ(rows.size(), c.legend_rows);
    for (const SvgElement* row : rows) {
      EXPECT_EQ(row->text.rfind("S", 0), 0u) << row->text;  // never FAR
    }
    EXPECT_EQ(map.of_class("legend-title").size(), c.legend_rows > 0 ? 1u : 0u);
    std::vector<const SvgElement*> codes = map.of_class("county-code");
    // Twenty strips reach past the view's east edge at 430 km: only the
    // codes whose place lies in the view are written.
    EXPECT_EQ(codes.size(), c.codes);
    for (const SvgElement* code : codes) {
      MapBox box = svg_text_box(*code);
      double middle = (box.left + box.right) / 2;
      int strip = std::stoi(code->text.substr(1)) - 1;
      EXPECT_GT(middle, 300 + 10 * strip) << code->text;
      EXPECT_LT(middle, 310 + 10 * strip) << code->text;
    }
  }
}

TEST(SvgWriter, ANeighboursMapOutlinesTheCellsTheCentresMoreHeavily) {
  Answer answer = near_bath_answer();
  answer.kind = AnswerKind::neighbours;
  answer.centre.record = 12;
  answer.rows[0].parish.record = 12;
  answer.shared_cell = 1;
  answer.border_km.assign(answer.rows.size(), 1);
  MapArea centre = square_area("SOM", 372, 162, 377, 167);
  centre.record = 12;
  answer.map.cells.push_back(centre);
  answer.map.cells.push_back(square_area("SOM", 377, 162, 382, 167));
  // A cell reaching far beyond the dots is shown whole.
  answer.map.cells.push_back(square_area("WIL", 382, 162, 400, 190));
  SvgDocument map = read_map(answer_svg(answer));
  std::vector<const SvgElement*> cells;
  for (const SvgElement& e : map.elements) {
    auto cls = e.attributes.find("class");
    if (cls != e.attributes.end() &&
        (cls->second == "cell" || cls->second == "cell centre-cell")) {
      cells.push_back(&e);
    }
  }
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0]->attributes.at("class"), "cell centre-cell");
  EXPECT_EQ(cells[0]->attributes.at("data-record"), "12");
  EXPECT_GT(std::stod(cells[0]->attributes.at("stroke-width")),
            std::stod(cells[1]->attributes.at("stroke-width")));
  MapBox frame = svg_rect_box(*map.of_class("frame").at(0));
  EXPECT_GE(frame.right, 400);
  EXPECT_LE(frame.top, -190);
  EXPECT_EQ(map.of_class("title").at(0)->text,
            "3 parishes next to BATH (SOM, ST7464)");
}
