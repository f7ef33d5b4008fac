#include "gazetteer/record.h"

#include <cstdio>
#include <cstring>

#include "base/byte_words.h"
#include "base/number_text.h"

namespace {

// Copies up to `Width` bytes, stopping at a NUL, and terminates the text;
// the rest of the destination is zero. Every parish of a long list is
// decoded: the field is copied whole and looked through eight bytes at a
// time, since a NUL in it is rare.
template <int Width>
void copy_field(char* dest, const char* src) {
  std::memcpy(dest, src, Width);
  dest[Width] = '\0';
  int i = 0;
  for (; i + 8 <= Width; i += 8) {
    if (has_zero_byte(load_word(dest + i))) break;
  }
  for (; i < Width; ++i) {
    if (dest[i] == '\0') {
      std::memset(dest + i, 0, static_cast<size_t>(Width - i));
      return;
    }
  }
}

void pad_field(char* dest, const char* src, int width) {
  size_t field = static_cast<size_t>(width);
  size_t n = std::strlen(src);
  if (n > field) n = field;
  std::memcpy(dest, src, n);
  std::memset(dest + n, ' ', field - n);
}

}  // namespace

void decode_record(const char* record, Parish* parish) {
  copy_field<NAME_WIDTH>(parish->name, record + NAME_OFFSET);
  copy_field<COUNTY_WIDTH>(parish->county, record + COUNTY_OFFSET);
  copy_field<COUNTY_WIDTH>(parish->county2, record + COUNTY2_OFFSET);
  copy_field<MAP_REF_WIDTH>(parish->map_ref, record + MAP_REF_OFFSET);
  int32_t x = 0;
  int32_t y = 0;
  bool x_known = decode_coordinate(record + GRID_X_OFFSET, &x);
  bool y_known = decode_coordinate(record + GRID_Y_OFFSET, &y);
  parish->grid_known = x_known && y_known;
  parish->grid_x = parish->grid_known ? x : 0;
  parish->grid_y = parish->grid_known ? y : 0;
}

void encode_coordinate(int32_t value, bool known, char* field) {
  if (!known) {
    std::memset(field, ' ', COORD_WIDTH);
    return;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%4d", static_cast<int>(value));
  std::memcpy(field, text, COORD_WIDTH);
}

void encode_record(const Parish& parish, bool x_known, bool y_known,
                   char* record) {
  pad_field(record + NAME_OFFSET, parish.name, NAME_WIDTH);
  pad_field(record + COUNTY_OFFSET, parish.county, COUNTY_WIDTH);
  pad_field(record + COUNTY2_OFFSET, parish.county2, COUNTY_WIDTH);
  pad_field(record + MAP_REF_OFFSET, parish.map_ref, MAP_REF_WIDTH);
  encode_coordinate(parish.grid_x, x_known, record + GRID_X_OFFSET);
  encode_coordinate(parish.grid_y, y_known, record + GRID_Y_OFFSET);
  record[LINE_END_OFFSET] = '\r';
  record[LINE_END_OFFSET + 1] = '\n';
}

void encode_record(const Parish& parish, char* record) {
  encode_record(parish, parish.grid_known, parish.grid_known, record);
}
