// The JSON form of an answer, for other programs: an object naming the
// command, the centre, radius and unit where there are any, and the listed
// parishes in order, indented two spaces a level.
#pragma once

#include <cstdio>
#include <string>

#include "answers/answer.h"

// Distances are written to two places, so that they carry no noise of unit
// conversion (10.0, not 10.000000000000002); degrees to six, about 0.1 m.
constexpr int JSON_DISTANCE_PLACES = 2;
constexpr int JSON_DEGREE_PLACES = 6;

const char* answer_kind_name(AnswerKind kind);

// Starts the member `key` of an object being written into `out`: the comma
// after the member before it (none when `*first`, which it then clears),
// and at an `indent` of zero or more the line end and that many spaces;
// a negative `indent` writes the compact form, with no blanks at all.
void json_member(std::string* out, int indent, const char* key, bool* first);

// The record fields of a parish as members: name (unpadded), county,
// county2, map_ref, grid_x and grid_y (null when the position is unknown),
// then, when `position` is given, lat and lon (null when unknown).
void json_parish_members(std::string* out, int indent, const Parish& parish,
                         const LonLat* position, bool* first);

// The member "record", the parish's record number in its gazetteer (1 for
// the first), so that a reader can tell apart two parishes of the same name
// and square; nothing for a parish that was not read from a file.
void json_record_member(std::string* out, int indent, const Parish& parish,
                        bool* first);

// near --at: the member "at" (the reference as given, its grid_x and
// grid_y in kilometres, lat and lon when placed) and the member "unit".
void json_reference_members(std::string* out, int indent, const Answer& answer,
                            bool* first);

// neighbours: for row number `row`, the members "shares_cell" (true for
// the rows of the centre's square, whose cell it is) and "border" (the
// length of the border its cell shares with the centre's, in the answer's
// unit).
void json_neighbour_members(std::string* out, int indent, const Answer& answer,
                            size_t row, bool* first);

// find --names: the members "queries" (every name asked for) and
// "unmatched" (those that matched nothing), each an array on one line.
void json_query_lists(std::string* out, const Answer& answer, bool* first,
                      int indent);

// Writes the whole answer, ending in a line end, a parish at a time. Each
// parish has its record fields (name and map_ref unpadded; grid_x and
// grid_y null when the position is unknown), lat and lon (null when
// unknown), its record number and, when it has one, its distance in the
// answer's unit (the centre has the same members but the distance); with
// a list of names, first the name it matched as "query". An answer without
// longitude and latitude (Answer::lon_lat_missing) has no lat and lon
// members, and a member "note" that says why.
void write_answer_json(const Answer& answer, std::FILE* out);

// The same as one text.
std::string answer_json(const Answer& answer);
