// The JSON form of an answer, for other programs: an object naming the
// command, the centre, radius and unit where there are any, and the listed
// parishes in order.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "answers/answer.h"

// A distance of `km` in `unit` as the JSON forms write it: to two places,
// so that it carries no noise of unit conversion (10, not 10.000000000000002).
double json_distance(double km, Unit unit);

// Degrees to six places, about 0.1 m.
double json_degrees(double degrees);

const char* answer_kind_name(AnswerKind kind);

// A text from a gazetteer or a command line as a JSON string: bytes that are
// not UTF-8 become U+FFFD, which JSON readers accept.
nlohmann::ordered_json json_string(std::string_view text);

// `value` as indented JSON text with a line end; never fails, whatever the
// bytes of its strings.
std::string json_text(const nlohmann::ordered_json& value);

// The record fields of a parish: name (unpadded), county, county2, map_ref
// and grid_x, grid_y (null when the position is unknown), in that order.
nlohmann::ordered_json parish_json(const Parish& parish);

// The whole answer as an indented JSON text ending in a line end. Each
// parish has, besides its record fields, lat and lon (null when unknown)
// and, when it has one, its distance in the answer's unit.
std::string answer_json(const Answer& answer);
