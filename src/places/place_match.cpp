#include "places/place_match.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "files/file_input.h"
#include "gazetteer/gazetteer_reader.h"
#include "transliteration/country_names.h"

namespace {

// What a part of a place text names besides, perhaps, a parish.
struct PlacePart {
  std::string written;  // trimmed, as the text has it
  std::string ascii;    // spelled in ASCII
  std::string key;      // in the one spelling
  const std::vector<std::string>* counties = nullptr;
  const std::vector<std::string>* countries = nullptr;
  bool outside = false;
};

std::string trimmed(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(start, end - start + 1);
}

// The name of a parish without the padding of its field.
std::string parish_name(const Parish& parish) {
  size_t length = std::strlen(parish.name);
  while (length > 0 && parish.name[length - 1] == ' ') --length;
  return std::string(parish.name, length);
}

// A county field without its padding, as it stands in the record.
std::string_view code_of(const char* field) {
  std::string_view code(field);
  while (!code.empty() && code.back() == ' ') code.remove_suffix(1);
  return code;
}

template <typename Map>
const std::vector<std::string>* codes_for(const Map& map,
                                          const std::string& key) {
  auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

std::vector<PlacePart> parts_of(const PlaceMatcher& matcher,
                                const std::string& place) {
  std::vector<PlacePart> parts;
  size_t start = 0;
  while (start <= place.size()) {
    size_t comma = place.find(',', start);
    if (comma == std::string::npos) comma = place.size();
    PlacePart part;
    part.written = trimmed(place.substr(start, comma - start));
    start = comma + 1;
    if (part.written.empty()) continue;
    std::string error;
    Spelling spelling = spell_in_ascii(matcher.speller.get(), part.written,
                                       &part.ascii, &error);
    // A part that cannot be spelled in ASCII keeps what can be read of it:
    // the bytes outside ASCII only part its words.
    if (spelling == Spelling::not_utf8 || spelling == Spelling::unavailable) {
      part.ascii = part.written;
    }
    part.key = spelling_key(matcher.tables.spellings, part.ascii);
    const PlaceTables& tables = matcher.tables;
    part.countries = codes_for(tables.countries, part.key);
    part.counties = codes_for(tables.counties, part.key);
    part.outside = part.countries == nullptr &&
                   tables.outside.find(part.key) != tables.outside.end();
    parts.push_back(std::move(part));
  }
  return parts;
}

// The codes that the parts other than `skip` name through `which`: the
// codes common to every such part, or when they share none, all of them.
std::vector<std::string> named_codes(
    const std::vector<PlacePart>& parts, size_t skip,
    const std::vector<std::string>* PlacePart::*which) {
  std::vector<std::string> common;
  std::vector<std::string> all;
  bool first = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::vector<std::string>* codes = parts[i].*which;
    if (i == skip || codes == nullptr) continue;
    for (const std::string& code : *codes) {
      if (std::find(all.begin(), all.end(), code) == all.end()) {
        all.push_back(code);
      }
    }
    if (first) {
      common = *codes;
      first = false;
    } else {
      std::erase_if(common, [&](const std::string& code) {
        return std::find(codes->begin(), codes->end(), code) == codes->end();
      });
    }
  }
  return common.empty() ? all : common;
}

inline bool within(const std::vector<std::string>& codes, const char* field) {
  return codes.empty() ||
         std::find(codes.begin(), codes.end(), code_of(field)) != codes.end();
}

// The edit distance of `a` and `b` (insertions, deletions, changes), or
// `bound` + 1 once it is sure to exceed `bound`. Only the band of cells
// within `bound` of the diagonal can hold a distance within it, so only
// they are worked out: a few per letter for the small bound of the
// suggestions, which meet every name of a county or of the gazetteer.
int edits_within(const std::string& a, const std::string& b, int bound) {
  int la = static_cast<int>(a.size());
  int lb = static_cast<int>(b.size());
  if (std::abs(la - lb) > bound) return bound + 1;
  const int beyond = bound + 1;
  // A row on the stack for the names of a gazetteer (45 letters at most),
  // from the heap only for a longer text.
  int small[64];
  std::vector<int> large;
  int* row = small;
  if (lb >= 64) {
    large.resize(static_cast<size_t>(lb) + 1);
    row = large.data();
  }
  for (int j = 0; j <= lb; ++j)
    row[static_cast<size_t>(j)] = std::min(j, beyond);
  for (int i = 1; i <= la; ++i) {
    int from = std::max(1, i - bound);
    int to = std::min(lb, i + bound);
    // The cell left of the band is out of reach.
    int left = from == 1 ? std::min(i, beyond) : beyond;
    int diagonal = row[static_cast<size_t>(from - 1)];
    if (from == 1) row[0] = left;
    int smallest = from == 1 ? left : beyond;
    for (int j = from; j <= to; ++j) {
      size_t at = static_cast<size_t>(j);
      int above = j > i + bound - 1 ? beyond : row[at];
      int same = a[static_cast<size_t>(i - 1)] == b[at - 1] ? 0 : 1;
      int cell = std::min({above + 1, left + 1, diagonal + same, beyond});
      diagonal = row[at];
      row[at] = cell;
      left = cell;
      smallest = std::min(smallest, cell);
    }
    if (from > 1) row[static_cast<size_t>(from - 1)] = beyond;
    if (smallest > bound) return beyond;
  }
  return row[static_cast<size_t>(lb)];
}

// The letters and digits that `key` holds, a bit each.
uint32_t letter_set(const std::string& key) {
  uint32_t set = 0;
  for (char c : key) {
    if (c >= 'A' && c <= 'Z') set |= 1u << (c - 'A');
    if (c >= '0' && c <= '9') set |= 1u << 26;  // the digits as one
  }
  return set;
}

constexpr int SUGGESTIONS = 3;
constexpr int SUGGESTION_EDITS = 2;

// Up to three parishes of `counties` and `countries` whose names are like
// `part`'s: the same Soundex code first, then within two edits; nearest
// first within each, the gazetteer's order among equals.
std::vector<Parish> suggestions_for(const PlaceMatcher& matcher,
                                    const PlacePart& part,
                                    const std::vector<std::string>& counties,
                                    const std::vector<std::string>& countries) {
  // Both sides in the one spelling, so that "Saint Ives" sounds as ST IVES.
  SoundexCode code = soundex_code(part.key.c_str());
  uint32_t letters = letter_set(part.key);
  struct Candidate {
    bool same_sound;
    int edits;
    int index;
  };
  std::vector<Candidate> candidates;
  auto consider = [&](int index) {
    const Parish& parish = matcher.parishes[static_cast<size_t>(index)];
    if (!within(counties, parish.county) ||
        !within(countries, parish.county2)) {
      return;
    }
    // Codes are four characters when not empty: compared as four bytes.
    bool same =
        code.text[0] != '\0' &&
        std::memcmp(code.text, matcher.soundex[static_cast<size_t>(index)].text,
                    4) == 0;
    // Each edit adds or takes away at most one letter of the name's set of
    // letters: names whose sets differ by more than two letters an edit
    // are further than the bound, whatever their order.
    if (!same &&
        std::popcount(letters ^
                      matcher.letter_sets[static_cast<size_t>(index)]) >
            2 * SUGGESTION_EDITS) {
      return;
    }
    // A name of the same sound is listed however far its spelling is; the
    // bound only keeps the work small for the others.
    int bound = same ? 1000 : SUGGESTION_EDITS;
    int edits = edits_within(
        part.key, matcher.variant_keys[static_cast<size_t>(index)], bound);
    if (same || edits <= SUGGESTION_EDITS) {
      candidates.push_back({same, edits, index});
    }
  };
  if (counties.empty()) {
    for (size_t i = 0; i < matcher.parishes.size(); ++i) {
      consider(static_cast<int>(i));
    }
  } else {
    std::vector<int> indexes;
    for (const std::string& county : counties) {
      auto found = matcher.by_county.find(county);
      if (found == matcher.by_county.end()) continue;
      indexes.insert(indexes.end(), found->second.begin(), found->second.end());
    }
    std::sort(indexes.begin(), indexes.end());
    for (int index : indexes) consider(index);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) {
                     if (a.same_sound != b.same_sound) return a.same_sound;
                     if (a.edits != b.edits) return a.edits < b.edits;
                     return a.index < b.index;
                   });
  std::vector<Parish> chosen;
  for (const Candidate& candidate : candidates) {
    if (static_cast<int>(chosen.size()) == SUGGESTIONS) break;
    chosen.push_back(matcher.parishes[static_cast<size_t>(candidate.index)]);
  }
  return chosen;
}

// The parishes that `key` finds in `index`, within the codes.
std::vector<int> candidates_for(
    const std::map<std::string, std::vector<int>, std::less<>>& index,
    const std::string& key, const PlaceMatcher& matcher,
    const std::vector<std::string>& counties,
    const std::vector<std::string>& countries, size_t* before) {
  std::vector<int> kept;
  auto found = index.find(key);
  *before = 0;
  if (found == index.end()) return kept;
  *before = found->second.size();
  for (int i : found->second) {
    const Parish& parish = matcher.parishes[static_cast<size_t>(i)];
    if (within(counties, parish.county) && within(countries, parish.county2)) {
      kept.push_back(i);
    }
  }
  return kept;
}

}  // namespace

bool build_place_matcher(std::vector<Parish> parishes,
                         const std::string& county_table,
                         const std::string& name_table, PlaceMatcher* matcher,
                         std::string* error) {
  *matcher = PlaceMatcher{};
  matcher->speller = std::make_shared<AsciiSpeller>();
  std::string reason;
  if (!parse_place_names(name_table, &matcher->tables, &reason)) {
    *error = "the place-name table's " + reason;
    return false;
  }
  if (!add_county_table(county_table, &matcher->tables, error)) return false;
  std::vector<std::string> names;
  if (english_country_names(&names, &reason)) {
    std::string ascii_names;
    for (const std::string& name : names) {
      std::string ascii;
      Spelling spelling =
          spell_in_ascii(matcher->speller.get(), name, &ascii, &reason);
      ascii_names +=
          (spelling == Spelling::ascii || spelling == Spelling::transliterated)
              ? ascii
              : name;
      ascii_names += '\n';
    }
    add_outside_names(ascii_names, &matcher->tables);
  } else {
    matcher->warning = reason;
  }
  matcher->parishes = std::move(parishes);
  matcher->variant_keys.reserve(matcher->parishes.size());
  matcher->soundex.reserve(matcher->parishes.size());
  matcher->letter_sets.reserve(matcher->parishes.size());
  for (size_t i = 0; i < matcher->parishes.size(); ++i) {
    const Parish& parish = matcher->parishes[i];
    std::string name = parish_name(parish);
    int index = static_cast<int>(i);
    matcher->by_exact[exact_key(name)].push_back(index);
    std::string variant = spelling_key(matcher->tables.spellings, name);
    matcher->by_variant[variant].push_back(index);
    matcher->by_county[std::string(code_of(parish.county))].push_back(index);
    matcher->soundex.push_back(soundex_code(variant.c_str()));
    matcher->letter_sets.push_back(letter_set(variant));
    matcher->variant_keys.push_back(std::move(variant));
  }
  return true;
}

bool load_place_matcher(const std::string& gazetteer_path,
                        const std::string& county_table_path,
                        const std::string& name_table_path,
                        PlaceMatcher* matcher, std::string* error) {
  GazetteerReader reader;
  OpenStatus status = open_gazetteer(&reader, gazetteer_path.c_str());
  if (status != OpenStatus::opened) {
    *error = status == OpenStatus::missing
                 ? "cannot open the gazetteer " + gazetteer_path
                 : "no memory to read the gazetteer " + gazetteer_path;
    return false;
  }
  std::vector<Parish> parishes;
  parishes.reserve(static_cast<size_t>(reader.record_count()));
  ReadResult read = scan_gazetteer(&reader, [&](const Parish& parish) {
    parishes.push_back(parish);
    return true;
  });
  if (!read.ok()) {
    *error = "cannot read the gazetteer " + gazetteer_path + ": " +
             std::strerror(read.error);
    return false;
  }
  FileInput counties;
  if (!read_whole_file(county_table_path, &counties)) {
    *error = county_table_path + ": " + counties.error;
    return false;
  }
  FileInput names;
  if (!read_whole_file(name_table_path, &names)) {
    *error = name_table_path + ": " + names.error;
    return false;
  }
  std::string reason;
  if (!build_place_matcher(std::move(parishes), counties.content, names.content,
                           matcher, &reason)) {
    *error = reason.rfind("the county", 0) == 0
                 ? county_table_path + ": " + reason
                 : name_table_path + ": " + reason;
    return false;
  }
  return true;
}

PlaceMatch match_place(const PlaceMatcher& matcher, const std::string& place) {
  PlaceMatch match;
  std::vector<PlacePart> parts = parts_of(matcher, place);
  for (const PlacePart& part : parts) {
    if (part.outside) {
      match.outcome = PlaceOutcome::outside;
      match.countries.push_back(part.written);
      return match;
    }
  }
  const size_t none = parts.size();
  auto names_where = [](const PlacePart& part) {
    return part.counties != nullptr || part.countries != nullptr;
  };
  // Every part tried but the first names no county or country, so what the
  // others name is what all of them name: worked out once, not once a
  // part, for a text may have any number of commas.
  const std::vector<std::string> all_counties =
      named_codes(parts, none, &PlacePart::counties);
  const std::vector<std::string> all_countries =
      named_codes(parts, none, &PlacePart::countries);
  for (size_t i = 0; i < parts.size(); ++i) {
    const PlacePart& part = parts[i];
    // A county or a country after the first part says where the place is,
    // not what it is: "Elton, Durham" is not the city of Durham.
    if (i > 0 && names_where(part)) continue;
    bool itself = i == 0 && names_where(part);
    std::vector<std::string> counties =
        itself ? named_codes(parts, 0, &PlacePart::counties) : all_counties;
    std::vector<std::string> countries =
        itself ? named_codes(parts, 0, &PlacePart::countries) : all_countries;
    size_t before = 0;
    PlaceMatchKind kind = PlaceMatchKind::exact;
    std::vector<int> found =
        candidates_for(matcher.by_exact, exact_key(part.ascii), matcher,
                       counties, countries, &before);
    if (found.empty()) {
      kind = PlaceMatchKind::variant;
      found = candidates_for(matcher.by_variant, part.key, matcher, counties,
                             countries, &before);
    }
    if (found.empty()) continue;
    if (before > found.size()) kind = PlaceMatchKind::county_narrowed;
    match.kind = kind;
    match.matched = part.written;
    match.counties = counties;
    match.countries = countries;
    for (int index : found) {
      match.parishes.push_back(matcher.parishes[static_cast<size_t>(index)]);
    }
    if (found.size() > 1) {
      match.outcome = PlaceOutcome::ambiguous;
    } else {
      match.outcome = match.parishes[0].grid_known ? PlaceOutcome::found
                                                   : PlaceOutcome::no_position;
    }
    return match;
  }
  // Nothing matched: suggestions for the place's own name, its first part
  // that is not a county or country, in the county that the others name.
  size_t asked = none;
  for (size_t i = 0; i < parts.size() && asked == none; ++i) {
    if (!names_where(parts[i])) asked = i;
  }
  match.counties = all_counties;
  match.countries = all_countries;
  if (asked != none && !parts[asked].key.empty()) {
    match.suggestions =
        suggestions_for(matcher, parts[asked], match.counties, match.countries);
  }
  return match;
}

const char* place_outcome_name(PlaceOutcome outcome) {
  switch (outcome) {
    case PlaceOutcome::outside:
      return "outside";
    case PlaceOutcome::found:
      return "found";
    case PlaceOutcome::ambiguous:
      return "ambiguous";
    case PlaceOutcome::not_found:
      return "not found";
    case PlaceOutcome::no_position:
      return "no position";
    case PlaceOutcome::differs:
      return "differs";
  }
  return "";
}

const char* place_match_kind_name(PlaceMatchKind kind) {
  switch (kind) {
    case PlaceMatchKind::none:
      return "";
    case PlaceMatchKind::exact:
      return "exact";
    case PlaceMatchKind::variant:
      return "variant";
    case PlaceMatchKind::county_narrowed:
      return "county narrowed";
  }
  return "";
}

double great_circle_km(double lat1, double lon1, double lat2, double lon2) {
  constexpr double EARTH_KM = 6371.0088;  // mean radius
  constexpr double RADIANS = 3.14159265358979323846 / 180.0;
  double dlat = (lat2 - lat1) * RADIANS;
  double dlon = (lon2 - lon1) * RADIANS;
  // The haversine form: exact for small distances, where the cosine form
  // loses its digits.
  double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
             std::cos(lat1 * RADIANS) * std::cos(lat2 * RADIANS) *
                 std::sin(dlon / 2) * std::sin(dlon / 2);
  return 2 * EARTH_KM * std::asin(std::min(1.0, std::sqrt(a)));
}

bool map_differs(double file_lat, double file_lon, double parish_lat,
                 double parish_lon) {
  return great_circle_km(file_lat, file_lon, parish_lat, parish_lon) >
         DIFFERS_KM;
}
