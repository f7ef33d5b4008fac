/*
 * Lays the answer out as fixed-width text: a table, a list of unresolved places if there are any,
 * and the summary. places_text first measures the longest parish name, derives the later column
 * starts from it, and then builds each row in one reused string, writing a cell and padding to the
 * next start. parish_mention gives the list its parish names, in the same form as the CSV cells.
 */
#include "tree_answers/places_text.h"

#include <algorithm>

#include "base/number_format.h"
#include "texts/heading_text.h"
#include "texts/shown_text.h"

namespace {

// A line already at or past the width is left alone: a cell that is too long is not cut but runs
// into the next.
void pad_to(std::string* line, size_t width) {
  if (line->size() < width) line->append(width - line->size(), ' ');
}

// The parish a row names: the one found, or none.
const Parish* row_parish(const PlaceAnswer& place) {
  if (place.match.parishes.size() != 1 ||
      place.match.outcome == PlaceOutcome::ambiguous) {
    return nullptr;
  }
  return &place.match.parishes.front();
}

}  // namespace

std::string parish_mention(const Parish& parish) {
  return shown_text(unpadded(parish.name)) + " (" +
         shown_text(unpadded(parish.county)) + ", " +
         shown_text(unpadded(parish.map_ref)) + ")";
}

std::string places_summary(const PlacesAnswer& answer) {
  std::string line = std::to_string(answer.places.size()) + " places in " +
                     std::to_string(answer.events) + " events:";
  const char* separator = " ";
  for (PlaceOutcome outcome : PLACE_OUTCOMES) {
    line += separator + std::to_string(places_with(answer, outcome)) + " " +
            place_outcome_name(outcome);
    separator = ", ";
  }
  return line;
}

std::string places_text(const PlacesAnswer& answer) {
  const std::string from_map =
      std::string("From MAP (") + unit_label(answer.unit) + ")";
  // The heading is the least width. With it the columns start at 8, 21, 38, 46, 54 and 63; a name
  // of 10 characters moves those from county on by 4.
  size_t name_width = 6;  // "Parish"
  for (const PlaceAnswer& place : answer.places) {
    if (const Parish* parish = row_parish(place)) {
      name_width = std::max(name_width, unpadded(parish->name).size());
    }
  }
  // The columns' starts: events, outcome, match, parish, county, map
  // reference, distance, place.
  const size_t outcome_at = 8, match_at = outcome_at + 13,
               parish_at = match_at + 17,
               county_at = parish_at + name_width + 2, ref_at = county_at + 8,
               from_at = ref_at + 9, place_at = from_at + from_map.size() + 2;
  std::string text = places_title(answer) + "\n\n";
  std::string line = "Events";
  pad_to(&line, outcome_at);
  line += "Outcome";
  pad_to(&line, match_at);
  line += "Match";
  pad_to(&line, parish_at);
  line += "Parish";
  pad_to(&line, county_at);
  line += "County";
  pad_to(&line, ref_at);
  line += "Map ref";
  pad_to(&line, from_at);
  line += from_map;
  pad_to(&line, place_at);
  text += line + "Place\n";
  for (const PlaceAnswer& place : answer.places) {
    std::string count = std::to_string(place.events);
    // Right-aligns the count in six characters: 42 gets four blanks before it. The test keeps the
    // unsigned subtraction from wrapping for longer counts.
    line.assign(count.size() < 6 ? 6 - count.size() : 0, ' ');
    line += count;
    pad_to(&line, outcome_at);
    line += place_outcome_name(place.match.outcome);
    pad_to(&line, match_at);
    line += place_match_kind_name(place.match.kind);
    pad_to(&line, parish_at);
    if (const Parish* parish = row_parish(place)) {
      line += shown_text(unpadded(parish->name));
      pad_to(&line, county_at);
      line += shown_text(unpadded(parish->county));
      pad_to(&line, ref_at);
      line += shown_text(unpadded(parish->map_ref));
    }
    pad_to(&line, from_at);
    if (place.has_map_distance) {
      NumberText distance =
          fixed_number(km_to_units(place.map_distance_km, answer.unit), 1);
      std::string shown(distance.text());
      // Pads so that the distance ends where its heading ends, which lines the figures up on the
      // right.
      pad_to(&line, from_at + from_map.size() - shown.size());
      line += shown;
    }
    pad_to(&line, place_at);
    text += line + shown_text(place.text) + "\n";
  }
  bool heading = false;
  for (const PlaceAnswer& place : answer.places) {
    const PlaceMatch& match = place.match;
    if (match.outcome != PlaceOutcome::not_found &&
        match.outcome != PlaceOutcome::ambiguous) {
      continue;
    }
    // Written at the first such place only, so an answer without any has no empty section.
    if (!heading) text += "\nNot found or not one parish:\n";
    heading = true;
    const bool ambiguous = match.outcome == PlaceOutcome::ambiguous;
    const std::vector<Parish>& parishes =
        ambiguous ? match.parishes : match.suggestions;
    line = "  " + shown_text(place.text) + ": " +
           (ambiguous          ? "one of "
            : parishes.empty() ? ""
                               : "perhaps ");
    if (!ambiguous && parishes.empty()) line += "no suggestion";
    for (size_t i = 0; i < parishes.size(); ++i) {
      // The last of several is joined by "or": three parishes read "A, B or C", two read "A or B".
      if (i > 0) line += i + 1 == parishes.size() ? " or " : ", ";
      line += parish_mention(parishes[i]);
    }
    text += line + "\n";
  }
  return text + "\n" + places_summary(answer) + "\n";
}
