// The CSV form of an answer, for spreadsheets: one record per listed parish
// under a header line, quoted as RFC 4180 describes, with CR LF line ends.
#pragma once

#include <cstdio>
#include <string>

#include "answers/answer.h"

// The header line of every answer table, without its line end; the last
// two columns are left out when the answer has no longitude and latitude
// to give (Answer::lon_lat_missing).
constexpr const char* ANSWER_CSV_HEADER =
    "name,county,county2,map_ref,grid_x,grid_y,distance,unit,lat,lon";
constexpr const char* ANSWER_CSV_LON_LAT_COLUMNS = ",lat,lon";
// The columns that a neighbours answer adds at the end of each row: "yes"
// for the parishes of the centre's square, which share its cell, and the
// length of the border shared with the centre's cell, in the row's unit.
constexpr const char* ANSWER_CSV_NEIGHBOUR_COLUMNS = ",shares_cell,border";

// The whole table. The grid and lat/lon fields are empty for a parish
// without a grid position, distance and unit for a row without a distance;
// distances are in the answer's unit. With a list of names (find --names)
// a first column, query, holds the name that each row matched. Each record
// is written as it is made.
void write_answer_csv(const Answer& answer, std::FILE* out);

// The same as one text.
std::string answer_csv(const Answer& answer);

// `text` as one CSV text cell: bytes that are not UTF-8, and control
// characters but the tab and the line ends (C0 controls, DEL, C1 controls),
// as U+FFFD; a leading ' when it begins with =, +, -, @, a tab or a carriage
// return, so that a spreadsheet takes it for text and not a formula; in
// double quotes, with inner quotes doubled, when it holds a comma, a double
// quote or a line end. Number cells do not come here.
std::string csv_field(const std::string& text);
