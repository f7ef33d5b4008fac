#include "answers/answer_query.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "answers/answer_values.h"
#include "answers/grid_width.h"
#include "answers/parish_naming.h"
#include "answers/read_check.h"
#include "base/large_pages.h"
#include "distance/distance_sort.h"
#include "distance/radius_scan.h"
#include "gazetteer/gazetteer_shape.h"
#include "gazetteer/grid_distance.h"
#include "search/name_list_search.h"
#include "texts/shown_text.h"

namespace {

AnswerResult failed(AnswerStatus status, std::string message) {
  AnswerResult result;
  result.status = status;
  result.message = std::move(message);
  return result;
}

AnswerResult no_memory() {
  return failed(AnswerStatus::file_fault, "out of memory");
}

// Room in `answer` for a row of every record at once, for an answer that may
// take in most of the file: the pages that no row fills are never touched,
// where a list grown step by step would hold twice its size at its last
// step. False when the heap cannot give the room.
bool room_for_every_record(const GazetteerReader& reader, Answer* answer) {
  try {
    answer->rows.reserve(static_cast<size_t>(reader.record_count()));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// A list from a file read only in part would be wrong.
bool read_whole(const ReadResult& read, const std::string& path,
                AnswerResult* result) {
  if (read.ok()) return true;
  *result = failed(
      AnswerStatus::file_fault,
      path + ": cannot read the gazetteer: " + std::strerror(read.error));
  return false;
}

// The search read what the check refuses: no answer is given from it.
// Otherwise as read_whole.
bool read_sound(const ReadResult& read, const std::string& fault,
                const std::string& path, AnswerResult* result) {
  if (!fault.empty()) {
    *result = failed(AnswerStatus::file_fault, fault);
    return false;
  }
  return read_whole(read, path, result);
}

// A check of the records that a search of the gazetteer reads, its messages
// naming it `path` (already as a terminal may show it): a binary search
// relies on their order too.
RecordCheck search_check(const std::string& path, SearchType type,
                         std::string* fault) {
  return read_check(path, is_indexed(type), fault);
}

// The values of a question as the search takes them.
struct CheckedValues {
  std::vector<std::string> queries;  // the names, spelled and upper-cased
  Radius radius;
  bool has_reference = false;
  CentreReference reference;
};

// The names upper-cased and the radius and reference read, or the first
// that is wrong.
bool checked_values(const AnswerRequest& request, CheckedValues* values,
                    AnswerResult* result) {
  std::string message;
  AsciiSpeller speller;  // one for all the names of a list
  for (const std::string& name : request.names) {
    std::string query;
    if (!name_query(name, &query, &message, &speller)) {
      *result = failed(AnswerStatus::wrong_value, message);
      return false;
    }
    values->queries.push_back(query);
  }
  if (request.kind == AnswerKind::near) {
    // A radius wider than the grid is refused, as no answer can use it.
    double widest_km = 0;
    if (!grid_width_km(request.grid, &widest_km, &message) ||
        !read_radius(request.radius, request.unit, widest_km, &values->radius,
                     &message)) {
      *result = failed(AnswerStatus::wrong_value, message);
      return false;
    }
  }
  const bool measured_from_at = request.kind == AnswerKind::near ||
                                request.kind == AnswerKind::neighbours;
  if (measured_from_at && !request.at.empty()) {
    if (!read_centre_reference(request.at, request.grid, &values->reference,
                               &message)) {
      *result = failed(AnswerStatus::wrong_value, message);
      return false;
    }
    values->has_reference = true;
  }
  return true;
}

// The one parish of `query` (name number `index`) that distances can be
// measured from; false with `result` saying why not.
bool named_parish(GazetteerReader* reader, const std::string& path,
                  const AnswerRequest& request, const std::string& query,
                  size_t index, Parish* parish, AnswerResult* result,
                  const char* how_to_choose = CHOOSE_ONE) {
  NameChoice choice = request_choice(request, index);
  std::vector<Parish> matches;
  std::string fault;
  if (!read_sound(
          matching_parishes(reader, request.type, query, choice.county,
                            &matches, search_check(path, request.type, &fault)),
          fault, path, result)) {
    return false;
  }
  std::string message;
  switch (name_one_parish(matches, query, choice, parish, &message,
                          how_to_choose)) {
    case Naming::one:
      break;
    case Naming::none:
      *result = failed(AnswerStatus::nothing_found, message);
      return false;
    case Naming::ambiguous:
      *result = failed(AnswerStatus::ambiguous, message);
      result->candidates = std::move(matches);
      return false;
    case Naming::bad_pick:
      *result = failed(AnswerStatus::bad_pick, message);
      return false;
  }
  if (!parish->grid_known) {
    *result =
        failed(AnswerStatus::no_grid_position,
               quoted(query) + " is " + shown_text(trimmed(parish->name)) +
                   ", " + shown_text(parish->county) +
                   ", whose grid position is unknown: no distance can "
                   "be measured from it");
    return false;
  }
  return true;
}

// The rows of a list of names found in one pass over the file: each parish
// found is kept once, with which names found it, and the rows are then laid
// out name by name, those of one name in file order, as a search of one
// name after another lists them. False with `result` set when the file
// cannot be read whole or the rows find no room.
bool rows_of_names(GazetteerReader* reader, const std::string& path,
                   const AnswerRequest& request,
                   const std::vector<std::string>& queries,
                   const std::string& county, AnswerResult* result) {
  std::vector<Parish> found;
  std::vector<std::pair<uint32_t, uint32_t>> hits;  // (name, parish found)
  // Room for every record found, which is never moved as it grows; the
  // pages that no parish fills are never touched.
  try {
    reserve_large(&found, static_cast<size_t>(reader->record_count()));
  } catch (const std::bad_alloc&) {
    *result = no_memory();
    return false;
  }
  std::string fault;
  if (!read_sound(
          scan_for_names(
              reader, request.type, queries,
              [&](uint32_t q, const Parish& parish) {
                if (!of_county(parish, county)) return;
                // One record's names come together.
                if (found.empty() || found.back().record != parish.record) {
                  found.push_back(parish);
                }
                hits.emplace_back(q, static_cast<uint32_t>(found.size() - 1));
              },
              read_check(path, false, &fault)),
          fault, path, result)) {
    return false;
  }
  // The hits counted out name by name: they came in file order, and keep
  // it within each name.
  std::vector<size_t> first_of(queries.size() + 1, 0);
  for (const auto& hit : hits) ++first_of[hit.first + 1];
  for (size_t q = 1; q <= queries.size(); ++q) first_of[q] += first_of[q - 1];
  std::vector<uint32_t> by_name(hits.size());
  for (const auto& [q, at] : hits) by_name[first_of[q]++] = at;
  std::vector<AnswerRow>& rows = result->answer.rows;
  try {
    // Written once, straight through: on huge pages, its first touches
    // are a few faults, not one every 4 KB.
    reserve_large(&rows, hits.size());
  } catch (const std::bad_alloc&) {
    *result = no_memory();
    return false;
  }
  for (uint32_t q = 0, k = 0; q < queries.size(); ++q) {
    // first_of[q] is now where the hits of name q + 1 begin.
    for (; k < first_of[q]; ++k) {
      rows.push_back({.parish = found[by_name[k]], .query = q});
    }
  }
  return true;
}

AnswerResult find_answer(GazetteerReader* reader, const std::string& path,
                         const AnswerRequest& request,
                         const std::vector<std::string>& queries) {
  AnswerResult result;
  Answer& answer = result.answer;
  answer.kind = AnswerKind::find;
  answer.query = queries[0];
  if (request.name_list) answer.queries = queries;
  NameChoice choice = request_choice(request, 0);
  if (queries.size() > 1 && !is_indexed(request.type)) {
    // One pass over the file for every name, not a pass for each.
    if (!rows_of_names(reader, path, request, queries, choice.county,
                       &result)) {
      return result;
    }
  } else {
    // The rows straight from the searches. A scan may find most of the
    // file; a binary search finds one run of names, and its rows grow as
    // they come.
    if (!is_indexed(request.type) && !room_for_every_record(*reader, &answer)) {
      return no_memory();
    }
    // Many binary searches of one file: its bytes read once. A file too
    // big for that is searched as it stands.
    constexpr long long HELD_BYTES = 256LL << 20;
    if (queries.size() > 1) hold_in_memory(reader, HELD_BYTES);
    for (size_t q = 0; q < queries.size(); ++q) {
      std::string fault;
      if (!read_sound(matching_parishes(
                          reader, request.type, queries[q], choice.county,
                          [&](const Parish& parish) {
                            answer.rows.push_back(
                                {.parish = parish,
                                 .query = static_cast<uint32_t>(q)});
                          },
                          search_check(path, request.type, &fault)),
                      fault, path, &result)) {
        return result;
      }
    }
  }
  std::vector<bool> matched(queries.size(), false);
  for (const AnswerRow& row : answer.rows) matched[row.query] = true;
  for (size_t q = 0; q < queries.size(); ++q) {
    if (matched[q]) continue;
    answer.unmatched.push_back(queries[q]);
    result.status = AnswerStatus::nothing_found;
    result.message +=
        no_match_message(queries[q], choice) + (request.name_list ? "\n" : "");
  }
  result.answered = true;
  return result;
}

// The rows by distance, as the program's sort leaves its list; false when
// the heap cannot supply the sort's work space.
bool sort_rows_by_distance(std::vector<AnswerRow>* rows) {
  // The distances read in the rows themselves: a copy would cost eight
  // bytes a row on top of the sort's own work space.
  return sort_by_distance(rows, distance_view(*rows, &AnswerRow::distance_km));
}

AnswerResult near_answer(GazetteerReader* reader, const std::string& path,
                         const AnswerRequest& request, const std::string& query,
                         const Radius& radius,
                         const CentreReference* reference) {
  AnswerResult result;
  Answer& answer = result.answer;
  answer.kind = AnswerKind::near;
  answer.unit = request.unit;
  answer.query = query;
  answer.radius = radius.given;
  answer.radius_km = radius.km;
  // The rows straight from the scan.
  if (!room_for_every_record(*reader, &answer)) return no_memory();
  auto keep = [&](const Parish& parish, double km) {
    answer.rows.push_back(
        {.parish = parish, .distance_km = km, .has_distance = true});
    return true;
  };
  ReadResult read;
  std::string fault;
  // The scan reads every record, whatever their order.
  RecordCheck check = read_check(path, false, &fault);
  if (reference != nullptr) {
    answer.has_reference = true;
    answer.reference = *reference;
    answer.query = reference->given;
    read = scan_radius_around(reader, reference->point, radius.km, keep, check);
  } else {
    if (!named_parish(reader, path, request, query, 0, &answer.centre,
                      &result)) {
      return result;
    }
    answer.has_centre = true;
    read = scan_radius(reader, answer.centre, radius.km, keep, check);
  }
  if (!read_sound(read, fault, path, &result)) return result;
  if (request.sorted && !sort_rows_by_distance(&answer.rows)) {
    return no_memory();
  }
  result.answered = true;
  if (answer.rows.empty()) result.status = AnswerStatus::nothing_found;
  return result;
}

AnswerResult distance_answer(GazetteerReader* reader, const std::string& path,
                             const AnswerRequest& request,
                             const std::vector<std::string>& queries) {
  AnswerResult result;
  Answer& answer = result.answer;
  answer.kind = AnswerKind::distance;
  answer.unit = request.unit;
  answer.query = queries[0];
  // Both names are looked at, so that what is wrong with each is said in
  // one run; the choices go by place, so one hint serves both.
  Parish first{};
  Parish second{};
  AnswerResult first_result;
  AnswerResult second_result;
  bool first_named = named_parish(reader, path, request, queries[0], 0, &first,
                                  &first_result, "");
  if (!first_named && first_result.status == AnswerStatus::file_fault) {
    return first_result;
  }
  bool second_named = named_parish(reader, path, request, queries[1], 1,
                                   &second, &second_result, "");
  if (!first_named || !second_named) {
    if (!second_named && second_result.status == AnswerStatus::file_fault) {
      return second_result;
    }
    AnswerResult& shown = first_named ? second_result : first_result;
    if (first_named == second_named) {
      // Both at fault: the one that the command line must change sets the
      // status.
      auto by_command_line = [](AnswerStatus status) {
        return status == AnswerStatus::ambiguous ||
               status == AnswerStatus::bad_pick;
      };
      if (!by_command_line(first_result.status) &&
          by_command_line(second_result.status)) {
        first_result.status = second_result.status;
        first_result.candidates = std::move(second_result.candidates);
      }
      first_result.message += second_result.message;
    }
    if (shown.status == AnswerStatus::ambiguous ||
        second_result.status == AnswerStatus::ambiguous) {
      shown.message +=
          "Choose with --county CODE or --pick N: given once, it serves both "
          "names;\ngiven twice, the first serves " +
          quoted(queries[0]) + " and the second " + quoted(queries[1]) + ".\n";
    }
    return shown;
  }
  answer.has_centre = true;
  answer.centre = first;
  answer.rows.push_back({.parish = first, .has_distance = true});
  answer.rows.push_back({.parish = second,
                         .distance_km = grid_distance(first, second),
                         .has_distance = true});
  result.answered = true;
  return result;
}

// `path` names the gazetteer in messages, as they show it.
AnswerResult checked_answer(GazetteerReader* reader, const std::string& path,
                            const AnswerRequest& request,
                            const CheckedValues& values) {
  // A damaged file would give rows cut from the wrong places.
  GazetteerShape shape = gazetteer_shape(reader, path);
  if (shape.fault != ShapeFault::none) {
    return failed(AnswerStatus::file_fault, shape.message);
  }
  const std::vector<std::string>& queries = values.queries;
  AnswerResult result = no_memory();
  switch (request.kind) {
    case AnswerKind::find:
      result = find_answer(reader, path, request, queries);
      break;
    case AnswerKind::near:
      result = near_answer(reader, path, request,
                           queries.empty() ? "" : queries[0], values.radius,
                           values.has_reference ? &values.reference : nullptr);
      break;
    case AnswerKind::distance:
      result = distance_answer(reader, path, request, queries);
      break;
    case AnswerKind::neighbours: {
      // Every parish whose cell could touch the centre's, nearest first:
      // the caller works out the cells and keeps the neighbours.
      Radius reach{request.reach_km, request.reach_km};
      AnswerRequest nearest_first = request;
      nearest_first.sorted = true;
      result = near_answer(reader, path, nearest_first,
                           queries.empty() ? "" : queries[0], reach,
                           values.has_reference ? &values.reference : nullptr);
      result.answer.kind = AnswerKind::neighbours;
      break;
    }
  }
  result.answer.search = request.type;
  return result;
}

bool enough_names(const AnswerRequest& request, AnswerResult* result) {
  const bool at = (request.kind == AnswerKind::near ||
                   request.kind == AnswerKind::neighbours) &&
                  !request.at.empty();
  size_t needed = request.kind == AnswerKind::distance ? 2 : at ? 0 : 1;
  if (request.names.size() == needed ||
      (request.name_list && request.kind == AnswerKind::find &&
       !request.names.empty())) {
    return true;
  }
  *result = failed(AnswerStatus::wrong_value,
                   request.name_list ? "no name in the list of names"
                   : needed == 0     ? "no NAME with a position to measure from"
                   : needed == 1     ? "one NAME is needed"
                                     : "two NAMEs are needed");
  return false;
}

}  // namespace

NameChoice request_choice(const AnswerRequest& request, size_t index) {
  if (request.choices.empty()) return {};
  return request.choices[std::min(index, request.choices.size() - 1)];
}

AnswerResult answer_query(const std::string& path,
                          const AnswerRequest& request) {
  return answer_query_in(nullptr, path, request);
}

AnswerResult answer_query_in(GazetteerReader* reader, const std::string& path,
                             const AnswerRequest& request) {
  AnswerResult result;
  CheckedValues values;
  if (!enough_names(request, &result) ||
      !checked_values(request, &values, &result)) {
    return result;
  }
  // The path may hold any byte: the messages name it as a terminal may
  // show it.
  const std::string shown = shown_text(path);
  if (reader != nullptr) return checked_answer(reader, shown, request, values);
  GazetteerReader opened_reader;
  errno = 0;
  OpenStatus opened = open_gazetteer(&opened_reader, path.c_str());
  if (opened == OpenStatus::no_memory) return no_memory();
  if (opened != OpenStatus::opened) {
    return failed(
        AnswerStatus::file_fault,
        shown + ": cannot open the gazetteer: " +
            (errno != 0 ? std::strerror(errno) : "not a regular file"));
  }
  return checked_answer(&opened_reader, shown, request, values);
}
