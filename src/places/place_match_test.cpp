#include "places/place_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string DATA = std::string(VELMORAN_SOURCE_DIR) + "/data/";

// The sample gazetteer with the shipped tables, loaded once for all cases.
const PlaceMatcher& sample_matcher() {
  static PlaceMatcher matcher;
  static bool loaded = [] {
    std::string error;
    bool ok =
        load_place_matcher(DATA + "parish.dat", DATA + "chapman-codes.tsv",
                           DATA + "place-names.tsv", &matcher, &error);
    EXPECT_TRUE(ok) << error;
    return ok;
  }();
  EXPECT_TRUE(loaded);
  return matcher;
}

std::string trimmed_name(const Parish& parish) {
  std::string name(parish.name);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// "NAME/CNTY" of each parish, in order.
std::vector<std::string> named(const std::vector<Parish>& parishes) {
  std::vector<std::string> names;
  for (const Parish& parish : parishes) {
    names.push_back(trimmed_name(parish) + "/" + parish.county);
  }
  return names;
}

using Names = std::vector<std::string>;

struct MatchCase {
  const char* place;
  PlaceOutcome outcome;
  PlaceMatchKind kind;
  Names parishes;
  const char* matched;
};

// The rules on the sample: the names and counties are the sample's own
// records (FRESHFORD is in Somerset, ELTON in four counties, THORNTON in
// the East Riding, Fife, Lancashire and Leicestershire, ...).
const MatchCase MATCH_CASES[] = {
    // A parish, its county and its country, each spelled as a tree does.
    {"Freshford, Somerset, England",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"FRESHFORD/SOM"},
     "Freshford"},
    {"freshford",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"FRESHFORD/SOM"},
     "freshford"},
    {"Freshford, SOM",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"FRESHFORD/SOM"},
     "Freshford"},
    {"Freshford, Somersetshire",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"FRESHFORD/SOM"},
     "Freshford"},
    // The spellings table: ST., SAINT, GT., ON for UPON, hyphens, spaces
    // and apostrophes.
    {"St. Ives, Cornwall",
     PlaceOutcome::found,
     PlaceMatchKind::variant,
     {"ST IVES/CON"},
     "St. Ives"},
    {"Saint Ives",
     PlaceOutcome::found,
     PlaceMatchKind::variant,
     {"ST IVES/CON"},
     "Saint Ives"},
    {"Gt. Ayton, Yorks",
     PlaceOutcome::found,
     PlaceMatchKind::variant,
     {"GREAT AYTON/NRY"},
     "Gt. Ayton"},
    {"Stratford on Avon, Warwickshire, England",
     PlaceOutcome::found,
     PlaceMatchKind::variant,
     {"STRATFORD-UPON-AVON/WAR"},
     "Stratford on Avon"},
    {"Ashby de la Zouch",
     PlaceOutcome::found,
     PlaceMatchKind::variant,
     {"ASHBY-DE-LA-ZOUCH/LEI"},
     "Ashby de la Zouch"},
    {"Bishops Castle, Salop",
     PlaceOutcome::found,
     PlaceMatchKind::variant,
     {"BISHOP'S CASTLE/SAL"},
     "Bishops Castle"},
    {"Bo'ness",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"BO'NESS/WLN"},
     "Bo'ness"},
    // Names outside ASCII are transliterated first.
    {"Fr\xC3\xA9shford, Somerset",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"FRESHFORD/SOM"},
     "Fr\xC3\xA9shford"},
    // A name of several parishes: every one, or the county's.
    {"Elton",
     PlaceOutcome::ambiguous,
     PlaceMatchKind::exact,
     {"ELTON/CHS", "ELTON/DUR", "ELTON/HEF", "ELTON/HUN"},
     "Elton"},
    {"Elton, Co. Durham, England",
     PlaceOutcome::found,
     PlaceMatchKind::county_narrowed,
     {"ELTON/DUR"},
     "Elton"},
    {"Elton, County Durham",
     PlaceOutcome::found,
     PlaceMatchKind::county_narrowed,
     {"ELTON/DUR"},
     "Elton"},
    {"Elton, Hunts",
     PlaceOutcome::found,
     PlaceMatchKind::county_narrowed,
     {"ELTON/HUN"},
     "Elton"},
    // Yorkshire is all three Ridings (and the county as a whole).
    {"Thornton, Yorkshire",
     PlaceOutcome::found,
     PlaceMatchKind::county_narrowed,
     {"THORNTON/ERY"},
     "Thornton"},
    {"Upton, Yorkshire, England",
     PlaceOutcome::found,
     PlaceMatchKind::county_narrowed,
     {"UPTON/WRY"},
     "Upton"},
    {"Newport, Yorks",
     PlaceOutcome::found,
     PlaceMatchKind::county_narrowed,
     {"NEWPORT/ERY"},
     "Newport"},
    {"Bramley, Yorkshire, West Riding",
     PlaceOutcome::found,
     PlaceMatchKind::county_narrowed,
     {"BRAMLEY/WRY"},
     "Bramley"},
    // A country of the gazetteer narrows to its counties.
    {"Thornton, Scotland",
     PlaceOutcome::found,
     PlaceMatchKind::county_narrowed,
     {"THORNTON/FIF"},
     "Thornton"},
    {"Newport, Wales",
     PlaceOutcome::ambiguous,
     PlaceMatchKind::county_narrowed,
     {"NEWPORT/MON", "NEWPORT/PEM"},
     "Newport"},
    {"Thornton, UK",
     PlaceOutcome::ambiguous,
     PlaceMatchKind::exact,
     {"THORNTON/ERY", "THORNTON/FIF", "THORNTON/LAN", "THORNTON/LEI"},
     "Thornton"},
    // Parts that are neither a parish nor a county are passed over.
    {"Bath, Avon, England",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"BATH/SOM"},
     "Bath"},
    {"12 High Street, Bath, Somerset",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"BATH/SOM"},
     "Bath"},
    {"Stepney, London, England",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"STEPNEY/MDX"},
     "Stepney"},
    {" , Freshford ,, Somerset",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"FRESHFORD/SOM"},
     "Freshford"},
    // A town that names a county is the town when it comes first, the
    // county after a parish.
    {"Durham, England",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"DURHAM/DUR"},
     "Durham"},
    {"Bedford",
     PlaceOutcome::found,
     PlaceMatchKind::exact,
     {"BEDFORD/BDF"},
     "Bedford"},
    // Another country: never a parish of the gazetteer, even when one of
    // its names is one.
    {"Boston, Massachusetts, USA",
     PlaceOutcome::outside,
     PlaceMatchKind::none,
     {},
     ""},
    {"Boston, U.S.A.", PlaceOutcome::outside, PlaceMatchKind::none, {}, ""},
    {"Boston, America", PlaceOutcome::outside, PlaceMatchKind::none, {}, ""},
    {"Paris, France", PlaceOutcome::outside, PlaceMatchKind::none, {}, ""},
    {"Newport, Rhode Island, United States",
     PlaceOutcome::outside,
     PlaceMatchKind::none,
     {},
     ""},
    {"Bath, Ontario, Canada",
     PlaceOutcome::outside,
     PlaceMatchKind::none,
     {},
     ""},
    // Nothing of the name where the text says.
    {"Elton, Kent", PlaceOutcome::not_found, PlaceMatchKind::none, {}, ""},
    {"Somerset, England",
     PlaceOutcome::not_found,
     PlaceMatchKind::none,
     {},
     ""},
    {"", PlaceOutcome::not_found, PlaceMatchKind::none, {}, ""},
    {" , ,", PlaceOutcome::not_found, PlaceMatchKind::none, {}, ""},
};

TEST(PlaceMatch, TheRulesOnTheSample) {
  const PlaceMatcher& matcher = sample_matcher();
  for (const MatchCase& c : MATCH_CASES) {
    SCOPED_TRACE(c.place);
    PlaceMatch match = match_place(matcher, c.place);
    EXPECT_EQ(place_outcome_name(match.outcome),
              std::string(place_outcome_name(c.outcome)));
    EXPECT_EQ(place_match_kind_name(match.kind),
              std::string(place_match_kind_name(c.kind)));
    EXPECT_EQ(named(match.parishes), c.parishes);
    EXPECT_EQ(match.matched, c.matched);
    if (match.outcome != PlaceOutcome::not_found) {
      EXPECT_TRUE(match.suggestions.empty());
    }
  }
}

TEST(PlaceMatch, ATextOfAnyNumberOfPartsIsReadInOnePass) {
  // 200,000 parts that name nothing before the parish: each is tried once,
  // and what the others name is not worked out again for each.
  std::string place;
  for (int i = 0; i < 200000; ++i) place += "Mill Lane, ";
  place += "Freshford, Somerset";
  PlaceMatch match = match_place(sample_matcher(), place);
  EXPECT_EQ(match.outcome, PlaceOutcome::found);
  EXPECT_EQ(named(match.parishes), Names{"FRESHFORD/SOM"});
  EXPECT_EQ(match.counties, Names{"SOM"});
}

TEST(PlaceMatch, SaysWhichCountiesAndCountriesTheTextNamed) {
  const PlaceMatcher& matcher = sample_matcher();
  PlaceMatch freshford = match_place(matcher, "Freshford, Somerset, England");
  EXPECT_EQ(freshford.counties, Names{"SOM"});
  EXPECT_EQ(freshford.countries, Names{"ENG"});
  PlaceMatch yorkshire = match_place(matcher, "Thornton, Yorkshire");
  EXPECT_EQ(yorkshire.counties, (Names{"YKS", "ERY", "NRY", "WRY"}));
  EXPECT_TRUE(yorkshire.countries.empty());
  // Two parts that share a county restrict to what they share.
  PlaceMatch riding = match_place(matcher, "Bramley, Yorkshire, West Riding");
  EXPECT_EQ(riding.counties, Names{"WRY"});
  PlaceMatch abroad = match_place(matcher, "Boston, Massachusetts, USA");
  EXPECT_EQ(abroad.countries, Names{"USA"});
  // The part that matched names no county of its own: Durham the city.
  PlaceMatch durham = match_place(matcher, "Durham, England");
  EXPECT_TRUE(durham.counties.empty());
}

struct SuggestionCase {
  const char* place;
  Names suggestions;   // the first ones expected, in order
  const char* county;  // every suggestion's county, or "" for any
};

const SuggestionCase SUGGESTION_CASES[] = {
    // The same Soundex code (F621) comes first.
    {"Freshferd, Somerset", {"FRESHFORD/SOM"}, "SOM"},
    // A first letter wrong: another code, but one edit away.
    {"Vreshford, Somerset, England", {"FRESHFORD/SOM"}, "SOM"},
    // Suggestions come from the named county only.
    {"Elten, Kent", {}, "KEN"},
    {"Eltonn, Hunts", {"ELTON/HUN"}, "HUN"},
    // Sounds compared in the one spelling: STIVEZ as STIVES.
    {"Saint Ivez, Cornwall", {"ST IVES/CON"}, "CON"},
};

TEST(PlaceMatch, NotFoundSuggestsNamesFromTheNamedCounty) {
  const PlaceMatcher& matcher = sample_matcher();
  for (const SuggestionCase& c : SUGGESTION_CASES) {
    SCOPED_TRACE(c.place);
    PlaceMatch match = match_place(matcher, c.place);
    EXPECT_EQ(match.outcome, PlaceOutcome::not_found);
    EXPECT_TRUE(match.parishes.empty());
    EXPECT_LE(match.suggestions.size(), 3u);
    Names got = named(match.suggestions);
    ASSERT_GE(got.size(), c.suggestions.size());
    for (size_t i = 0; i < c.suggestions.size(); ++i) {
      EXPECT_EQ(got[i], c.suggestions[i]);
    }
    for (const Parish& parish : match.suggestions) {
      EXPECT_STREQ(parish.county, c.county);
    }
  }
}

TEST(PlaceMatch, SuggestionsHaveTheSameSoundFirstThenTheFewestEdits) {
  const PlaceMatcher& matcher = sample_matcher();
  // No county named: the whole gazetteer. "Batth" sounds as BATH (B300),
  // whatever else lies within two edits of it.
  PlaceMatch match = match_place(matcher, "Batth");
  ASSERT_EQ(match.outcome, PlaceOutcome::not_found);
  ASSERT_FALSE(match.suggestions.empty());
  EXPECT_EQ(named(match.suggestions)[0], "BATH/SOM");
  for (const Parish& parish : match.suggestions) {
    SoundexCode code = soundex_code(parish.name);
    EXPECT_STREQ(code.text, "B300") << parish.name;
  }
}

// A gazetteer of a few parishes, for what the sample does not hold.
Parish parish_of(const char* name, const char* county, const char* country,
                 bool known) {
  Parish parish{};
  std::snprintf(parish.name, sizeof parish.name, "%-45s", name);
  std::snprintf(parish.county, sizeof parish.county, "%s", county);
  std::snprintf(parish.county2, sizeof parish.county2, "%s", country);
  std::snprintf(parish.map_ref, sizeof parish.map_ref, "%s",
                known ? "ST7464" : "");
  parish.grid_known = known;
  parish.grid_x = known ? 374 : 0;
  parish.grid_y = known ? 164 : 0;
  return parish;
}

const char* SMALL_COUNTIES =
    "code\tname\tnation\ttype\tnote\n"
    "ENG\tEngland\tENG\tnation\t\n"
    "SOM\tSomerset\tENG\thistoric\t\n"
    "AVN\tAvon\tENG\tpost-1974\t\n";

TEST(PlaceMatch, AParishWithoutAPositionIsSaidSo) {
  PlaceMatcher matcher;
  std::string error;
  ASSERT_TRUE(build_place_matcher({parish_of("NOWHERE", "SOM", "ENG", false),
                                   parish_of("SOMEWHERE", "SOM", "ENG", true)},
                                  SMALL_COUNTIES, "word\tSAINT\tST\n", &matcher,
                                  &error))
      << error;
  EXPECT_EQ(match_place(matcher, "Nowhere, Somerset").outcome,
            PlaceOutcome::no_position);
  EXPECT_EQ(match_place(matcher, "Somewhere, Somerset").outcome,
            PlaceOutcome::found);
  // A modern county of the table is passed over, not a restriction.
  EXPECT_EQ(match_place(matcher, "Somewhere, Avon").outcome,
            PlaceOutcome::found);
  EXPECT_TRUE(match_place(matcher, "Somewhere, Avon").counties.empty());
}

TEST(PlaceMatch, TheSameSoundComesBeforeFewerEditsAndNearestFirst) {
  PlaceMatcher matcher;
  std::string error;
  // KATE is K300: KIT and KITTIE sound the same, two and three edits away;
  // CATE is one edit away but C300; KNOTTINGLEY neither sounds nor spells
  // alike; KAT is K300 but in another county.
  ASSERT_TRUE(build_place_matcher({parish_of("CATE", "SOM", "ENG", true),
                                   parish_of("KITTIE", "SOM", "ENG", true),
                                   parish_of("KNOTTINGLEY", "SOM", "ENG", true),
                                   parish_of("KIT", "SOM", "ENG", true),
                                   parish_of("KAT", "AVN", "ENG", true)},
                                  SMALL_COUNTIES, "", &matcher, &error))
      << error;
  PlaceMatch match = match_place(matcher, "Kate, Somerset");
  EXPECT_EQ(match.outcome, PlaceOutcome::not_found);
  EXPECT_EQ(named(match.suggestions),
            (Names{"KIT/SOM", "KITTIE/SOM", "CATE/SOM"}));
  // Without a county, the whole gazetteer: KAT, one edit and K300, first.
  EXPECT_EQ(named(match_place(matcher, "Kate").suggestions),
            (Names{"KAT/AVN", "KIT/SOM", "KITTIE/SOM"}));
}

TEST(PlaceMatch, ADamagedTableIsRefusedWithItsLine) {
  PlaceMatcher matcher;
  std::string error;
  EXPECT_FALSE(build_place_matcher(
      {}, SMALL_COUNTIES, "# notes\nword\tSAINT\tST\ncounty\tSomersetshire\n",
      &matcher, &error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  EXPECT_FALSE(build_place_matcher({}, "no header\n", "", &matcher, &error));
  EXPECT_NE(error.find("county table"), std::string::npos) << error;
}

TEST(PlaceMatch, AMissingTableIsNamed) {
  PlaceMatcher matcher;
  std::string error;
  EXPECT_FALSE(
      load_place_matcher(DATA + "parish.dat", DATA + "chapman-codes.tsv",
                         "/nonexistent/place-names.tsv", &matcher, &error));
  EXPECT_NE(error.find("/nonexistent/place-names.tsv"), std::string::npos)
      << error;
  EXPECT_FALSE(load_place_matcher("/nonexistent/parish.dat",
                                  DATA + "chapman-codes.tsv",
                                  DATA + "place-names.tsv", &matcher, &error));
  EXPECT_NE(error.find("/nonexistent/parish.dat"), std::string::npos) << error;
}

TEST(PlaceMatch, OutcomesAndKindsHaveTheirWords) {
  struct {
    PlaceOutcome outcome;
    const char* word;
  } outcomes[] = {{PlaceOutcome::outside, "outside"},
                  {PlaceOutcome::found, "found"},
                  {PlaceOutcome::ambiguous, "ambiguous"},
                  {PlaceOutcome::not_found, "not found"},
                  {PlaceOutcome::no_position, "no position"},
                  {PlaceOutcome::differs, "differs"}};
  for (const auto& o : outcomes) {
    EXPECT_STREQ(place_outcome_name(o.outcome), o.word);
  }
  EXPECT_STREQ(place_match_kind_name(PlaceMatchKind::exact), "exact");
  EXPECT_STREQ(place_match_kind_name(PlaceMatchKind::variant), "variant");
  EXPECT_STREQ(place_match_kind_name(PlaceMatchKind::county_narrowed),
               "county narrowed");
}

TEST(PlaceMatch, AFilePositionDiffersBeyondFiveKilometres) {
  // One degree of latitude is about 111.2 km on the mean sphere.
  EXPECT_NEAR(great_circle_km(51.0, -2.0, 52.0, -2.0), 111.19, 0.01);
  EXPECT_DOUBLE_EQ(great_circle_km(51.38, -2.36, 51.38, -2.36), 0.0);
  // 0.04 degrees of latitude is 4.4 km; 0.05 is 5.6 km.
  EXPECT_FALSE(map_differs(51.38, -2.36, 51.42, -2.36));
  EXPECT_TRUE(map_differs(51.38, -2.36, 51.43, -2.36));
  // East and west: 0.1 degrees of longitude at 51.4 N is 6.9 km.
  EXPECT_TRUE(map_differs(51.4, -2.3, 51.4, -2.4));
}

}  // namespace
