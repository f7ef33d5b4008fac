// Finding the parish that a place text of a family tree names ("Freshford,
// Somerset, England"): the text split at its commas, counties and countries
// recognised, names compared in one spelling, the gazetteer's names indexed
// once so that each place costs a few lookups.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gazetteer/parish.h"
#include "places/place_tables.h"
#include "search/soundex.h"
#include "transliteration/ascii_spelling.h"

// What became of one place text. `differs` is never given by the matcher:
// the caller, who knows the position that the file gives, sets it for a
// found place (see map_differs).
enum class PlaceOutcome {
  outside,      // a part names a country outside the gazetteer
  found,        // one parish
  ambiguous,    // several parishes, every one listed
  not_found,    // none; up to three suggestions
  no_position,  // one parish, whose grid position is unknown
  differs,      // found, but the file's own position is far from it
};

// How the parish was reached.
enum class PlaceMatchKind {
  none,             // nothing matched
  exact,            // the name as the gazetteer spells it (case aside)
  variant,          // only after the table of spellings
  county_narrowed,  // the name alone had more parishes than the county (or
                    // the country) that the text named left
};

struct PlaceMatch {
  PlaceOutcome outcome = PlaceOutcome::not_found;
  PlaceMatchKind kind = PlaceMatchKind::none;
  // The parish found, or every candidate when ambiguous, in gazetteer order.
  std::vector<Parish> parishes;
  // For not_found only: up to three parishes of the named county and
  // country (of the whole gazetteer when none was named) like the place's
  // own name: the same Soundex code first, then within two edits; fewest
  // edits first within each.
  std::vector<Parish> suggestions;
  // The Chapman codes that the text's county parts named, in the table's
  // order ("ERY NRY WRY" for Yorkshire as three codes); empty when none.
  std::vector<std::string> counties;
  // The gazetteer's country codes (ENG, WLS, SCT) that a part named, or,
  // for outside, the part that named the other country as written.
  std::vector<std::string> countries;
  // The part of the text that matched a parish, as written, trimmed;
  // empty when none matched.
  std::string matched;
};

// The matcher: the gazetteer's parishes and the tables, indexed once.
// Build it with build_place_matcher or load_place_matcher; then match() may
// be called any number of times and changes nothing.
struct PlaceMatcher {
  std::vector<Parish> parishes;  // the gazetteer, in file order
  PlaceTables tables;
  // Parishes by their names in two spellings: upper case with blanks
  // closed up (exact), and in the table's one spelling (variant).
  std::map<std::string, std::vector<int>, std::less<>> by_exact;
  std::map<std::string, std::vector<int>, std::less<>> by_variant;
  // Parishes by the county code, for the suggestions of one county.
  std::map<std::string, std::vector<int>, std::less<>> by_county;
  // Each parish's name in the one spelling and the Soundex code of that, by
  // the parish's index, for the suggestions.
  std::vector<std::string> variant_keys;
  std::vector<SoundexCode> soundex;
  // The set of letters of each of those names, a bit a letter.
  std::vector<uint32_t> letter_sets;
  // The transliteration of texts outside ASCII, loaded on first need and
  // kept for every later text.
  std::shared_ptr<AsciiSpeller> speller;
  // Why the ICU country names could not be had (the table's forms are used
  // alone then); empty when they were.
  std::string warning;
};

// Builds `matcher` from the parishes (in file order), the text of the
// county table (chapman-codes.tsv) and of the place-name table
// (place-names.tsv). False, with the reason in `error`, when a table is
// damaged; a line that a table cannot read is named by its number.
bool build_place_matcher(std::vector<Parish> parishes,
                         const std::string& county_table,
                         const std::string& name_table, PlaceMatcher* matcher,
                         std::string* error);

// The same, reading the gazetteer at `gazetteer_path` and the two tables at
// their paths. False, with the reason naming the file, in `error`.
bool load_place_matcher(const std::string& gazetteer_path,
                        const std::string& county_table_path,
                        const std::string& name_table_path,
                        PlaceMatcher* matcher, std::string* error);

// The parish of `place` (UTF-8, as the tree gives it). Never outcome
// differs. The text is split at its commas; the first part, and each later
// part that names no county or country, is tried as a parish name in turn,
// within the counties and countries that the other parts name, until one
// matches. Any part naming another country makes the place outside. A
// text outside ASCII loads the transliteration into the matcher's
// speller: one thread at a time per matcher.
PlaceMatch match_place(const PlaceMatcher& matcher, const std::string& place);

// The words of outcomes and kinds as answers show them: "outside",
// "found", "ambiguous", "not found", "no position", "differs"; "",
// "exact", "variant", "county narrowed".
const char* place_outcome_name(PlaceOutcome outcome);
const char* place_match_kind_name(PlaceMatchKind kind);

// The distance beyond which a file's own position differs from its parish.
constexpr double DIFFERS_KM = 5.0;

// The great-circle distance in kilometres between two points given as
// latitude and longitude in degrees (on a sphere of the Earth's mean
// radius: well within a kilometre of the ellipsoid's at these distances).
double great_circle_km(double lat1, double lon1, double lat2, double lon2);

// Whether the file's position (`file_lat`, `file_lon`) lies more than
// DIFFERS_KM from the parish's (`parish_lat`, `parish_lon`, e.g. the centre
// of its grid square turned into latitude and longitude by the caller).
bool map_differs(double file_lat, double file_lon, double parish_lat,
                 double parish_lon);
