// Fuzz target: place texts, as a family tree may hold any bytes in them,
// matched on a small gazetteer with the shipped kinds of table lines; and
// the same bytes read as a place-name table. The outcome must agree with
// what it carries: one parish when found, several when ambiguous, none but
// at most three suggestions when not found.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "expect.h"
#include "places/place_match.h"

namespace {

Parish parish_of(const char* name, const char* county, const char* country,
                 bool known) {
  Parish parish{};
  std::snprintf(parish.name, sizeof parish.name, "%-45s", name);
  std::snprintf(parish.county, sizeof parish.county, "%s", county);
  std::snprintf(parish.county2, sizeof parish.county2, "%s", country);
  std::snprintf(parish.map_ref, sizeof parish.map_ref, "ST7464");
  parish.grid_known = known;
  return parish;
}

const PlaceMatcher& small_matcher() {
  static PlaceMatcher matcher;
  static bool built = [] {
    std::string error;
    return build_place_matcher(
        {parish_of("BATH", "SOM", "ENG", true),
         parish_of("ELTON", "DUR", "ENG", true),
         parish_of("ELTON", "HUN", "ENG", true),
         parish_of("ST IVES", "CON", "ENG", true),
         parish_of("BO'NESS", "WLN", "SCT", true),
         parish_of("NOWHERE", "SOM", "ENG", false),
         parish_of("STRATFORD-UPON-AVON", "WAR", "ENG", true)},
        "code\tname\tnation\ttype\n"
        "ENG\tEngland\tENG\tnation\n"
        "SCT\tScotland\tSCT\tnation\n"
        "SOM\tSomerset\tENG\thistoric\n"
        "DUR\tDurham\tENG\thistoric\n"
        "AVN\tAvon\tENG\tpost-1974\n",
        "word\tSAINT\tST\nword\t&\tAND\nword\tON\tUPON\nbreak\t-\n"
        "break\t.\ndrop\t'\ncounty\tCo. Durham\tDUR\n"
        "county\tYorkshire\tYKS ERY NRY WRY\ncountry\tUK\tENG SCT\n"
        "outside\tUSA\n",
        &matcher, &error);
  }();
  expect(built);
  return matcher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  PlaceMatch match = match_place(small_matcher(), text);
  switch (match.outcome) {
    case PlaceOutcome::found:
      expect(match.parishes.size() == 1 && match.parishes[0].grid_known);
      break;
    case PlaceOutcome::no_position:
      expect(match.parishes.size() == 1 && !match.parishes[0].grid_known);
      break;
    case PlaceOutcome::ambiguous:
      expect(match.parishes.size() > 1);
      break;
    case PlaceOutcome::outside:
      expect(match.parishes.empty() && match.countries.size() == 1);
      break;
    case PlaceOutcome::not_found:
      expect(match.parishes.empty() && match.suggestions.size() <= 3);
      expect(match.kind == PlaceMatchKind::none);
      break;
    case PlaceOutcome::differs:
      expect(false);  // only a caller gives it
      break;
  }
  if (!match.parishes.empty()) {
    expect(match.kind != PlaceMatchKind::none && !match.matched.empty());
    expect(text.find(match.matched) != std::string::npos);
  }
  // The same bytes as a table: read or refused, never more.
  PlaceTables tables;
  std::string error;
  if (!parse_place_names(text, &tables, &error)) expect(!error.empty());
  return 0;
}
