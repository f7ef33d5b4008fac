/*
 * Finds the parishes that a name matches and narrows them to one. The search passes its matches
 * through the county filter to a callback, which may gather them in a vector; the naming step then
 * takes that vector with the caller's choice and returns a parish or a message.
 */
#include "answers/parish_naming.h"

#include <cstdio>
#include <cstring>

#include "answers/answer.h"
#include "search/parish_search.h"
#include "texts/shown_text.h"

ReadResult matching_parishes(GazetteerReader* reader, SearchType type,
                             const std::string& query,
                             const std::string& county,
                             std::vector<Parish>* matches,
                             const RecordCheck& check) {
  // Old contents go first. Matches found before a failed read are not taken back here, so look at
  // the result before using them.
  matches->clear();
  return matching_parishes(
      reader, type, query, county,
      [matches](const Parish& parish) { matches->push_back(parish); }, check);
}

bool of_county(const Parish& parish, const std::string& county) {
  // Only the parish's side is trimmed: `county` must come without padding and in the same case as
  // the record.
  return county.empty() || trimmed(parish.county) == county;
}

ReadResult matching_parishes(GazetteerReader* reader, SearchType type,
                             const std::string& query,
                             const std::string& county, const MatchSink& each,
                             const RecordCheck& check) {
  return find_parishes(
      reader, type, query.c_str(),
      [&](const Parish& parish) {
        // The county is tested after the name has matched, so it limits what is handed on, not
        // what is read.
        if (of_county(parish, county)) each(parish);
      },
      check);
}

namespace {

std::string in_county(const NameChoice& choice) {
  return choice.county.empty() ? "" : " in county " + shown_text(choice.county);
}

std::string candidate_line(long number, const Parish& parish) {
  char line[160];
  // The temporary strings live until the call ends, which keeps their c_str() pointers valid.
  std::snprintf(
      line, sizeof line, "  %3ld  %s  %s (%s)  %s\n", number,
      shown_text(trimmed(parish.name)).c_str(),
      shown_text(parish.county).c_str(), shown_text(parish.county2).c_str(),
      trimmed(parish.map_ref).empty() ? "(no map reference)"
                                      : shown_text(parish.map_ref).c_str());
  return line;
}

}  // namespace

std::string no_match_message(const std::string& name,
                             const NameChoice& choice) {
  return "no parish matches '" + shown_text(name) + "'" + in_county(choice);
}

Naming name_one_parish(const std::vector<Parish>& matches,
                       const std::string& name, const NameChoice& choice,
                       Parish* chosen, std::string* message,
                       const char* how_to_choose) {
  std::string what = "'" + shown_text(name) + "'" + in_county(choice);
  // Tested before the pick, so a name without matches gives none whatever number was asked for.
  if (matches.empty()) {
    *message = no_match_message(name, choice) + "\n";
    return Naming::none;
  }
  long count = static_cast<long>(matches.size());
  // Picks count from 1, so 2 takes matches[1]; zero or less means no pick. This comes before the
  // single match below, so that a pick of 2 among one parish is refused, not ignored.
  if (choice.pick > 0) {
    if (choice.pick > count) {
      *message = "--pick " + std::to_string(choice.pick) + ": " + what +
                 " matches only " + std::to_string(count) +
                 (count == 1 ? " parish\n" : " parishes\n");
      return Naming::bad_pick;
    }
    *chosen = matches[static_cast<size_t>(choice.pick - 1)];
    return Naming::one;
  }
  if (count == 1) {
    *chosen = matches.front();
    return Naming::one;
  }
  *message = what + " matches " + std::to_string(count) + " parishes:\n";
  // The numbers shown are those that a pick takes, so both must follow the order of `matches`.
  for (long k = 0; k < count; ++k) {
    *message += candidate_line(k + 1, matches[static_cast<size_t>(k)]);
  }
  *message += how_to_choose;
  return Naming::ambiguous;
}
