/*
 * Builds the words shown on a map from an Answer. The title is the one asked for when it is set,
 * and otherwise follows the kind of question; a dot's tooltip comes from its row. Both trim the
 * parish's fields and leave out blank ones. No state is kept between calls.
 */
#include "answers/map_texts.h"

#include <algorithm>

#include "base/number_format.h"
#include "texts/heading_text.h"

std::string plural(size_t count, const char* one, const char* many) {
  return std::string(whole_number(static_cast<int64_t>(count)).text()) + " " +
         (count == 1 ? one : many);
}

namespace {

const char* search_words(SearchType type) {
  switch (type) {
    case SearchType::exact:
      return "by exact name";
    case SearchType::substring:
      return "by substring";
    case SearchType::start:
      return "by start of name";
    case SearchType::soundex:
      return "by Soundex";
  }
  return "";
}

}  // namespace

std::string length_text(double value, Unit unit, int decimals) {
  std::string number(trimmed_number(value, decimals).text());
  const char* label = unit_label(unit);
  // The rounded text is compared, not the value, so that the word agrees with the digits shown: at
  // two decimals 1.004 gives "1" and "mile", 1.006 gives "1.01" and "miles".
  if (number == "1" && unit == Unit::miles) label = "mile";
  return number + " " + label;
}

std::string parish_with_place(const Parish& parish) {
  std::string out = trimmed(parish.name);
  std::string county = trimmed(parish.county);
  std::string map_ref = trimmed(parish.map_ref);
  std::string place = county;
  // The comma needs a county before it: a map reference alone gives "(ST7464)", and with both
  // blank no brackets are added.
  if (!map_ref.empty()) place += (place.empty() ? "" : ", ") + map_ref;
  if (!place.empty()) out += " (" + place + ")";
  return out;
}

std::string map_title(const Answer& answer) {
  if (!answer.map.title.empty()) return answer.map.title;
  size_t count = answer.rows.size();
  switch (answer.kind) {
    case AnswerKind::near:
      return plural(count, "parish", "parishes") + " within " +
             length_text(answer.radius, answer.unit, 2) + " of " +
             (answer.has_reference ? reference_with_position(answer.reference)
                                   : parish_with_place(answer.centre));
    case AnswerKind::find:
      if (answer.queries.size() > 1) {
        return plural(count, "parish", "parishes") + " found for " +
               plural(answer.queries.size(), "name", "names") + " " +
               search_words(answer.search);
      }
      return plural(count, "parish", "parishes") + " found for " +
             answer.query + " " + search_words(answer.search);
    case AnswerKind::neighbours:
      // The counts are unsigned, so std::min keeps the subtraction from wrapping: 3 rows with a
      // shared_cell of 5 give 0.
      return plural(count - std::min(count, answer.shared_cell), "parish",
                    "parishes") +
             " next to " + parish_with_place(answer.centre);
    case AnswerKind::distance:
      // back() must not be called on an empty vector, so without a row the centre stands alone.
      if (answer.rows.empty()) return parish_with_place(answer.centre);
      return parish_with_place(answer.centre) + " to " +
             parish_with_place(answer.rows.back().parish) + ": " +
             length_text(
                 km_to_units(answer.rows.back().distance_km, answer.unit),
                 answer.unit, 2);
  }
  return "";
}

std::string dot_title(const Answer& answer, const AnswerRow& row) {
  std::string out = trimmed(row.parish.name);
  for (const char* field : {row.parish.county, row.parish.map_ref}) {
    std::string value = trimmed(field);
    if (!value.empty()) out += ", " + value;
  }
  if (row.has_distance) {
    out += ", ";
    // Two decimals are kept here, unlike in the title: a distance of zero reads 0.00.
    out += fixed_number(km_to_units(row.distance_km, answer.unit), 2).text();
    out += ' ';
    out += unit_label(answer.unit);
  }
  return out;
}
