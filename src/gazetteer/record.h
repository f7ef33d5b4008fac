// The gazetteer record format: one fixed-width 67-byte line of parish.dat,
// its field layout, and decoding into / encoding from a Parish. The program
// and the gazetteer tool both use this one definition of the format.
#pragma once

#include <cstdint>

#include "gazetteer/parish.h"

constexpr int RECORD_SIZE = 67;

// Byte offsets and widths of the fields of a record line.
constexpr int NAME_OFFSET = 0;
constexpr int COUNTY_OFFSET = 45;
constexpr int COUNTY2_OFFSET = 48;
constexpr int MAP_REF_OFFSET = 51;
constexpr int GRID_X_OFFSET = 57;
constexpr int GRID_Y_OFFSET = 61;
constexpr int COORD_WIDTH = 4;
constexpr int LINE_END_OFFSET = 65;

// Decodes bytes 0-64 of `record` into `parish`.
// Text fields are copied byte for byte up to a NUL. A coordinate is read as
// "%d" reads it (blanks, optional sign, digits); a field without digits
// makes the position unknown (grid_known false, coordinates 0).
void decode_record(const char* record, Parish* parish);

// Reads a coordinate field of COORD_WIDTH bytes as "%d" would. Returns false
// when no digit follows the blanks and the optional sign. Inline, for the
// radius scan reads two of these in every record of the file.
inline bool decode_coordinate(const char* field, int32_t* value) {
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  int i = 0;
  while (i < COORD_WIDTH && blank(field[i])) ++i;
  bool negative = false;
  if (i < COORD_WIDTH && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  if (i >= COORD_WIDTH || !digit(field[i])) return false;
  // Four characters hold at most four digits: no overflow.
  int32_t v = 0;
  for (; i < COORD_WIDTH && digit(field[i]); ++i) v = v * 10 + (field[i] - '0');
  *value = negative ? -v : v;
  return true;
}

// Writes `parish` as a record line: texts space-padded to their widths,
// coordinates right-aligned in four characters (four spaces when the
// position is unknown), CR LF at the end. The caller has checked that every
// field fits.
void encode_record(const Parish& parish, char* record);

// The same, with each coordinate known or not on its own: a coordinate that
// is not known is written as four spaces, whatever the other one holds.
void encode_record(const Parish& parish, bool x_known, bool y_known,
                   char* record);

// Writes one coordinate field of COORD_WIDTH bytes: the value right-aligned,
// or four spaces when it is not known. The value must fit (-999 to 9999).
void encode_coordinate(int32_t value, bool known, char* field);
