/*
 * Builds the JSON form of an answer by appending text straight to a string, with no tree of values
 * in between. Every member starts with json_member, which puts the comma before a member instead
 * of after it, so nobody has to know which member comes last. Each object has its own `first`
 * flag, passed along to the functions that add to that object, and exactly one value must be
 * appended after each json_member. write_answer_json calls the helpers in the order the members
 * appear and hands the text on in pieces; answer_json runs the same function to get one string.
 */
#include "answers/json_writer.h"

#include <cstring>

#include "answers/json_text.h"
#include "answers/output_format.h"
#include "texts/heading_text.h"
#include "texts/utf8_text.h"

namespace {

// Closes an indented object. `indent` is that of the line the object began on, two less than its
// members': members at 4 close at 2. It must not be negative, since the cast to size_t would ask
// for an enormous run of spaces.
void end_object(std::string* out, int indent) {
  *out += '\n';
  out->append(static_cast<size_t>(indent), ' ');
  *out += '}';
}

}  // namespace

// The key is copied without escaping, so it has to be plain text with no quotes, backslashes or
// control characters.
void json_member(std::string* out, int indent, const char* key, bool* first) {
  if (!*first) *out += ',';
  *first = false;
  // With -1 a second member "unit" starts as ,"unit": while with 2 it gets a comma, a line end,
  // two spaces and a blank after the colon.
  if (indent < 0) {
    *out += '"';
    *out += key;
    *out += "\":";
    return;
  }
  *out += '\n';
  out->append(static_cast<size_t>(indent), ' ');
  *out += '"';
  *out += key;
  *out += "\": ";
}

// Writes no braces, so a caller can put further members before or after these in the same object,
// as the rows do with "query" and "distance".
void json_parish_members(std::string* out, int indent, const Parish& parish,
                         const LonLat* position, bool* first) {
  json_member(out, indent, "name", first);
  append_json_string(out, unpadded(parish.name));
  json_member(out, indent, "county", first);
  append_json_string(out, parish.county);
  json_member(out, indent, "county2", first);
  append_json_string(out, parish.county2);
  json_member(out, indent, "map_ref", first);
  append_json_string(out, unpadded(parish.map_ref));
  json_member(out, indent, "grid_x", first);
  // One flag covers both coordinates, so grid_x and grid_y are either both numbers or both null.
  if (parish.grid_known) {
    append_json_whole(out, parish.grid_x);
  } else {
    *out += "null";
  }
  json_member(out, indent, "grid_y", first);
  if (parish.grid_known) {
    append_json_whole(out, parish.grid_y);
  } else {
    *out += "null";
  }
  // A null pointer and an unknown position differ: the first leaves lat and lon out, the second
  // writes both as null.
  if (position == nullptr) return;
  json_member(out, indent, "lat", first);
  if (position->known) {
    append_json_number(out, position->lat, JSON_DEGREE_PLACES);
  } else {
    *out += "null";
  }
  json_member(out, indent, "lon", first);
  if (position->known) {
    append_json_number(out, position->lon, JSON_DEGREE_PLACES);
  } else {
    *out += "null";
  }
}

void json_record_member(std::string* out, int indent, const Parish& parish,
                        bool* first) {
  // Record numbers count from 1, so zero or less means there is none to give.
  if (parish.record <= 0) return;
  json_member(out, indent, "record", first);
  append_json_whole(out, parish.record);
}

void json_reference_members(std::string* out, int indent, const Answer& answer,
                            bool* first) {
  // A negative indent is passed on unchanged: -1 + 2 would be 1 and would switch the inner object
  // to the indented form.
  const int inner = indent < 0 ? indent : indent + 2;
  json_member(out, indent, "at", first);
  *out += '{';
  // The inner object needs a flag of its own. The outer one was cleared by "at", which is what
  // gives "unit" its comma further down.
  bool first_member = true;
  json_member(out, inner, "reference", &first_member);
  append_json_string(out, answer.reference.given);
  json_member(out, inner, "grid_x", &first_member);
  append_json_number(out, answer.reference.point.x_km, JSON_DISTANCE_PLACES);
  json_member(out, inner, "grid_y", &first_member);
  append_json_number(out, answer.reference.point.y_km, JSON_DISTANCE_PLACES);
  // Unlike a parish, a reference that could not be placed gets no lat and lon at all, not nulls.
  if (answer.reference_position.known) {
    json_member(out, inner, "lat", &first_member);
    append_json_number(out, answer.reference_position.lat, JSON_DEGREE_PLACES);
    json_member(out, inner, "lon", &first_member);
    append_json_number(out, answer.reference_position.lon, JSON_DEGREE_PLACES);
  }
  // The compact form closes with a bare brace, because end_object takes no negative indent.
  if (indent >= 0)
    end_object(out, indent);
  else
    *out += '}';
  json_member(out, indent, "unit", first);
  append_json_string(out, unit_label(answer.unit));
}

void json_query_lists(std::string* out, const Answer& answer, bool* first,
                      int indent) {
  // Both lists are written even when empty, so a reader finds "unmatched": [] when every name
  // matched something.
  for (int list = 0; list < 2; ++list) {
    const std::vector<std::string>& names =
        list == 0 ? answer.queries : answer.unmatched;
    json_member(out, indent, list == 0 ? "queries" : "unmatched", first);
    *out += '[';
    for (size_t i = 0; i < names.size(); ++i) {
      if (i > 0) *out += ',';
      append_json_string(out, names[i]);
    }
    *out += ']';
  }
}

void json_neighbour_members(std::string* out, int indent, const Answer& answer,
                            size_t row, bool* first) {
  json_member(out, indent, "shares_cell", first);
  *out += row < answer.shared_cell ? "true" : "false";
  json_member(out, indent, "border", first);
  // border_km may be shorter than the rows; a row beyond its end is given a border of 0.
  double km = row < answer.border_km.size() ? answer.border_km[row] : 0;
  append_json_number(out, km_to_units(km, answer.unit), JSON_DISTANCE_PLACES);
}

const char* answer_kind_name(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::find:
      return "find";
    case AnswerKind::near:
      return "near";
    case AnswerKind::distance:
      return "distance";
    case AnswerKind::neighbours:
      return "neighbours";
  }
  // Reached only by a value that is none of the enumerators. With no default case above, a
  // compiler can warn when a new kind is not handled.
  return "";
}

void write_answer_json(const Answer& answer, std::FILE* out) {
  // Without longitude and latitude to give, a parish has no lat and lon
  // members at all, rather than nulls that say "unknown position".
  auto position_of = [&answer](const LonLat& position) {
    // Hands back the address of its argument, so it must be given a position that lives inside the
    // answer, never a temporary.
    return answer.lon_lat_missing.empty() ? &position : nullptr;
  };
  // No line end after the brace: json_member writes one before each member.
  std::string text = "{";
  bool first = true;
  json_member(&text, 2, "command", &first);
  append_json_string(&text, answer_kind_name(answer.kind));
  json_member(&text, 2, "query", &first);
  append_json_string(&text, answer.query);
  if (answer.has_centre) {
    json_member(&text, 2, "centre", &first);
    text += '{';
    bool first_member = true;
    json_parish_members(&text, 4, answer.centre,
                        position_of(answer.centre_position), &first_member);
    json_record_member(&text, 4, answer.centre, &first_member);
    end_object(&text, 2);
    json_member(&text, 2, "unit", &first);
    append_json_string(&text, unit_label(answer.unit));
  }
  if (answer.has_reference) json_reference_members(&text, 2, answer, &first);
  if (!answer.queries.empty()) json_query_lists(&text, answer, &first, 2);
  if (!answer.lon_lat_missing.empty()) {
    json_member(&text, 2, "note", &first);
    append_json_string(&text, answer.lon_lat_missing);
  }
  if (answer.kind == AnswerKind::near) {
    json_member(&text, 2, "radius", &first);
    // As it was given, so that it reads back exactly.
    append_json_shortest(&text, answer.radius);
  }
  // The last row's distance stands for the whole answer. The check for rows comes first because
  // back() on an empty vector is undefined.
  if (answer.kind == AnswerKind::distance && !answer.rows.empty()) {
    json_member(&text, 2, "distance", &first);
    append_json_number(&text,
                       km_to_units(answer.rows.back().distance_km, answer.unit),
                       JSON_DISTANCE_PLACES);
  }
  json_member(&text, 2, "parishes", &first);
  // An empty array closes on its own line, the layout a JSON library gives it, so the closing
  // lines at the end of the function do not fit here.
  if (answer.rows.empty()) {
    text += "[]\n}\n";
    write_bytes(out, text);
    return;
  }
  text += '[';
  for (size_t i = 0; i < answer.rows.size(); ++i) {
    const AnswerRow& row = answer.rows[i];
    // On the first pass `text` still holds everything before the list, so the head of the document
    // goes out together with the first parish.
    text += i == 0 ? "\n    {" : ",\n    {";
    bool first_member = true;
    // row.query is an index into the queries and means something only when there is such a list.
    if (!answer.queries.empty()) {
      json_member(&text, 6, "query", &first_member);
      append_json_string(&text, answer.queries[row.query]);
    }
    json_parish_members(&text, 6, row.parish, position_of(row.position),
                        &first_member);
    json_record_member(&text, 6, row.parish, &first_member);
    if (row.has_distance) {
      json_member(&text, 6, "distance", &first_member);
      append_json_number(&text, km_to_units(row.distance_km, answer.unit),
                         JSON_DISTANCE_PLACES);
    }
    if (answer.kind == AnswerKind::neighbours) {
      json_neighbour_members(&text, 6, answer, i, &first_member);
    }
    end_object(&text, 4);
    // Sending and clearing the text after each parish keeps memory to about one parish, however
    // long the list is.
    write_bytes(out, text);
    text.clear();
  }
  text += "\n  ]\n}\n";
  write_bytes(out, text);
}

// Passes the writer itself along, so the string and the file output come from the same code and
// cannot drift apart.
std::string answer_json(const Answer& answer) {
  return written_answer(write_answer_json, answer);
}
