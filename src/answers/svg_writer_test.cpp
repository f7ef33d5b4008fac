#include "answers/svg_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "answers/answer_fixtures.h"
#include "harness.h"

namespace {

struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
  std::string text;  // character data directly inside, entities decoded
};

// A small XML reader for the map: fails the test on anything that is not
// well-formed (unbalanced or crossed tags, unquoted or doubled attributes,
// unknown entities, bare < or &, text outside the root) and returns the
// elements in document order.
class XmlReader {
 public:
  explicit XmlReader(const std::string& xml) : xml_(xml) {}

  std::vector<Element> read() {
    if (xml_.compare(0, 5, "<?xml") == 0) at_ = xml_.find("?>") + 2;
    std::vector<size_t> open;
    bool root_done = false;
    while (at_ < xml_.size()) {
      if (xml_[at_] != '<') {
        std::string text = character_data();
        if (open.empty() &&
            text.find_first_not_of(" \n") != std::string::npos) {
          ADD_FAILURE() << "text outside the root: " << text;
        }
        if (!open.empty()) elements_[open.back()].text += text;
        continue;
      }
      if (xml_.compare(at_, 2, "</") == 0) {
        at_ += 2;
        std::string name = word();
        expect('>');
        if (open.empty() || elements_[open.back()].name != name) {
          ADD_FAILURE() << "closing tag </" << name << "> does not match";
          return elements_;
        }
        open.pop_back();
        root_done = open.empty();
        continue;
      }
      ++at_;
      if (root_done) ADD_FAILURE() << "a second root element";
      Element e;
      e.name = word();
      for (;;) {
        skip_space();
        if (xml_.compare(at_, 2, "/>") == 0 || peek() == '>') break;
        std::string attribute = word();
        expect('=');
        char quote = peek();
        if (quote != '"' && quote != '\'') {
          ADD_FAILURE() << "attribute " << attribute << " not quoted";
          return elements_;
        }
        ++at_;
        size_t end = xml_.find(quote, at_);
        std::string value = decoded(xml_.substr(at_, end - at_));
        at_ = end + 1;
        if (!e.attributes.emplace(attribute, value).second) {
          ADD_FAILURE() << "attribute " << attribute << " twice";
        }
      }
      bool empty = peek() == '/';
      at_ += empty ? 2 : 1;
      elements_.push_back(e);
      if (empty) {
        root_done = open.empty();
      } else {
        open.push_back(elements_.size() - 1);
      }
    }
    EXPECT_TRUE(open.empty()) << "unclosed <" << elements_[open.back()].name;
    EXPECT_TRUE(root_done);
    return elements_;
  }

 private:
  char peek() const { return at_ < xml_.size() ? xml_[at_] : '\0'; }
  void skip_space() {
    while (at_ < xml_.size() &&
           std::isspace(static_cast<unsigned char>(xml_[at_])))
      ++at_;
  }
  std::string word() {
    size_t start = at_;
    while (at_ < xml_.size() &&
           (std::isalnum(static_cast<unsigned char>(xml_[at_])) ||
            xml_[at_] == '-' || xml_[at_] == ':' || xml_[at_] == '_')) {
      ++at_;
    }
    EXPECT_GT(at_, start) << "a name expected at " << xml_.substr(at_, 20);
    return xml_.substr(start, at_ - start);
  }
  void expect(char c) {
    skip_space();
    EXPECT_EQ(peek(), c) << "at " << xml_.substr(at_, 20);
    ++at_;
  }
  std::string character_data() {
    size_t end = xml_.find('<', at_);
    std::string text = decoded(xml_.substr(at_, end - at_));
    at_ = end;
    return text;
  }
  static std::string decoded(const std::string& raw) {
    static const std::map<std::string, char> ENTITIES = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
      EXPECT_NE(raw[i], '<') << raw;
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      size_t end = raw.find(';', i);
      auto known = ENTITIES.find(raw.substr(i + 1, end - i - 1));
      if (end == std::string::npos || known == ENTITIES.end()) {
        ADD_FAILURE() << "a bare & or an unknown entity in " << raw;
        return out;
      }
      out += known->second;
      i = end;
    }
    return out;
  }

  const std::string& xml_;
  size_t at_ = 0;
  std::vector<Element> elements_;
};

std::vector<Element> of_class(const std::vector<Element>& all,
                              const std::string& cls) {
  std::vector<Element> found;
  for (const Element& e : all) {
    auto c = e.attributes.find("class");
    if (c != e.attributes.end() && c->second == cls) found.push_back(e);
  }
  return found;
}

double attribute(const Element& e, const char* name) {
  auto a = e.attributes.find(name);
  EXPECT_NE(a, e.attributes.end()) << e.name << " has no " << name;
  return a == e.attributes.end() ? 0 : std::atof(a->second.c_str());
}

// A second opinion on the well-formedness, where the machine has xmllint.
void check_with_xmllint(const std::string& svg) {
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) return;
  TempDir dir;
  write_file(dir.file("map.svg"), svg);
  std::string command = "xmllint --noout '" + dir.file("map.svg") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << svg;
}

// Thirty parishes a kilometre apart in a row: far more than their labels
// have room for.
Answer crowded_answer() {
  Answer a = near_bath_answer();
  a.rows.resize(1);
  for (int i = 1; i <= 30; ++i) {
    std::string name = "PARISH NUMBER " + std::to_string(i);
    a.rows.push_back(fixture_row(
        fixture_parish(name.c_str(), "SOM", "", 374 + i % 6, 164 + i / 6),
        &a.centre));
  }
  return a;
}

TEST(SvgWriter, AWellFormedMapWithADotPerParishTheCentreAndTheCircle) {
  struct Case {
    const char* what;
    Answer answer;
    size_t dots;
    size_t centres;
    bool circle;
    const char* title;
  };
  const Case cases[] = {
      {"near, miles", near_bath_answer(), 4, 1, true,
       "4 parishes within 10.0 miles of BATH"},
      {"near, km", near_bath_answer(Unit::km), 4, 1, true,
       "4 parishes within 16.1 km of BATH"},
      {"crowded", crowded_answer(), 31, 1, true,
       "31 parishes within 10.0 miles of BATH"},
      {"find, one without a position", find_answer(), 2, 0, false,
       "3 parishes found for ASH"},
      {"distance", distance_answer(), 2, 1, false,
       "BATH to BATHFORD: 3.35 miles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = answer_svg(c.answer);
    check_with_xmllint(svg);
    std::vector<Element> all = XmlReader(svg).read();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "svg");
    EXPECT_EQ(all[0].attributes["xmlns"], "http://www.w3.org/2000/svg");
    EXPECT_EQ(of_class(all, "title").at(0).text, c.title);

    std::vector<Element> dots = of_class(all, "parish");
    EXPECT_EQ(dots.size(), c.dots);
    // Each dot stands at its parish's grid position, north up.
    for (const AnswerRow& row : c.answer.rows) {
      if (!row.parish.grid_known) continue;
      bool drawn = false;
      for (const Element& dot : dots) {
        drawn = drawn || (attribute(dot, "cx") == row.parish.grid_x &&
                          attribute(dot, "cy") == -row.parish.grid_y);
      }
      EXPECT_TRUE(drawn) << row.parish.name;
    }
    EXPECT_EQ(of_class(all, "centre").size(), c.centres);
    std::vector<Element> circle = of_class(all, "radius");
    ASSERT_EQ(circle.size(), c.circle ? 1u : 0u);
    if (c.circle) {
      EXPECT_NEAR(attribute(circle[0], "r"), c.answer.radius_km, 1e-3);
      EXPECT_EQ(attribute(circle[0], "cx"), 374);
      EXPECT_EQ(attribute(circle[0], "cy"), -164);
    }
    if (c.centres > 0) {
      EXPECT_EQ(of_class(all, "centre-name").at(0).text, "BATH");
    }
    EXPECT_EQ(of_class(all, "scale").size(), 2u);  // the bar and its length
    EXPECT_FALSE(of_class(all, "grid-value").empty());
  }
}

TEST(SvgWriter, LabelsAreLeftOutWhereTheyWouldOverlap) {
  std::vector<Element> all = XmlReader(answer_svg(crowded_answer())).read();
  size_t labels = of_class(all, "label").size();
  EXPECT_GT(labels, 0u);
  EXPECT_LT(labels, 30u);
}

TEST(SvgWriter, NamesAreEscapedAndReadBackWhole) {
  std::vector<Element> all = XmlReader(answer_svg(near_bath_answer())).read();
  std::vector<std::string> labels;
  for (const Element& e : of_class(all, "label")) labels.push_back(e.text);
  EXPECT_NE(std::find(labels.begin(), labels.end(), "ST MARY'S & <ST JOHN'S>"),
            labels.end());
  EXPECT_EQ(xml_escaped("A&B<C>\"D'"), "A&amp;B&lt;C&gt;&quot;D&apos;");
}

TEST(SvgWriter, TheScaleBarIsARoundLengthInTheAnswersUnit) {
  for (Unit unit : {Unit::miles, Unit::km}) {
    std::vector<Element> all =
        XmlReader(answer_svg(near_bath_answer(unit))).read();
    std::vector<Element> scale = of_class(all, "scale");
    ASSERT_EQ(scale.size(), 2u);
    EXPECT_EQ(scale[1].text, unit == Unit::miles ? "5 miles" : "5 km");
  }
}

}  // namespace
