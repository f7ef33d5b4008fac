#include "answers/map_view.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "answers/answer_values.h"
#include "base/number_text.h"

namespace {

// A whole number of digits only at `at`, ended by `end_char`; false
// otherwise. `at` is moved past the end character.
bool read_pixels(const char*& at, char end_char, int32_t* value) {
  size_t used = 0;
  if (!std::isdigit(static_cast<unsigned char>(at[0])) ||
      !parse_whole_number(at, 16, value, &used) || at[used] != end_char) {
    return false;
  }
  at += used + 1;
  return true;
}

}  // namespace

bool map_extent(const std::string& text, MapView* view, std::string* error) {
  double sides[4] = {};
  const char* at = text.c_str();
  bool read = true;
  for (int i = 0; i < 4 && read; ++i) {
    size_t used = 0;
    read = !is_blank(at[0]) && parse_decimal_number(at, &sides[i], &used) &&
           std::fabs(sides[i]) <= MAX_EXTENT_SIDE_KM;
    at += used;
    read = read && *at == (i < 3 ? ',' : '\0');
    ++at;
  }
  read = read && at == text.c_str() + text.size() + 1;  // no NUL inside
  double across = sides[2] - sides[0], up = sides[3] - sides[1];
  if (!read || !(across >= MIN_EXTENT_KM && across <= MAX_EXTENT_KM) ||
      !(up >= MIN_EXTENT_KM && up <= MAX_EXTENT_KM)) {
    *error = "extent " + quoted(text) +
             ": not WEST,SOUTH,EAST,NORTH in grid km, from 1 to 20000 km "
             "across each way";
    return false;
  }
  view->has_extent = true;
  view->west = sides[0];
  view->south = sides[1];
  view->east = sides[2];
  view->north = sides[3];
  return true;
}

bool map_size(const std::string& text, MapView* view, std::string* error) {
  int32_t width = 0, height = 0;
  const char* at = text.c_str();
  // The text's own end, so that a NUL inside it is not taken for its end.
  bool read = read_pixels(at, 'x', &width) && read_pixels(at, '\0', &height) &&
              at == text.c_str() + text.size() + 1;
  if (!read || width < MIN_MAP_PX || width > MAX_MAP_PX ||
      height < MIN_MAP_PX || height > MAX_MAP_PX) {
    *error = "size " + quoted(text) +
             ": not WIDTHxHEIGHT in pixels, each from 100 to 4000";
    return false;
  }
  view->has_size = true;
  view->width_px = width;
  view->height_px = height;
  return true;
}
