#include "gazetteer/map_reference.h"

#include <cctype>
#include <cmath>
#include <string_view>

namespace {

constexpr int64_t SQUARE_100KM = 100000;
constexpr int MAX_FIGURES = 10;

// The 100-km square of two grid letters, counted in squares from the false
// origin; false for letters that name no square of the grid. The letters
// run A to Z without I in a 5 by 5 block, the first letter choosing a
// 500-km block and the second a 100-km square in it.
bool square_of_letters(char first, char second, int64_t* east, int64_t* north) {
  int l1 = std::toupper(static_cast<unsigned char>(first)) - 'A';
  int l2 = std::toupper(static_cast<unsigned char>(second)) - 'A';
  if (l1 < 0 || l1 > 25 || l2 < 0 || l2 > 25 || l1 == 8 || l2 == 8) {
    return false;
  }
  if (l1 > 8) --l1;
  if (l2 > 8) --l2;
  // The grid's false origin is the south-west corner of block S, the third
  // of its row; only the squares of the grid's 700 by 1,300 km count.
  int e = ((l1 + 3) % 5) * 5 + l2 % 5;
  int n = (19 - (l1 / 5) * 5) - l2 / 5;
  if (e < 0 || e > 6 || n < 0 || n > 12) return false;
  *east = e;
  *north = n;
  return true;
}

}  // namespace

bool read_map_reference(const std::string& text, GridSquare* square) {
  size_t at = 0;
  if (text.size() < 2) return false;
  int64_t east = 0;
  int64_t north = 0;
  if (!square_of_letters(text[0], text[1], &east, &north)) return false;
  at = 2;
  // Groups of figures, separated by spaces, as views of the text: a check
  // of a whole gazetteer reads a reference a record.
  std::string_view groups[2];
  int count = 0;
  while (at < text.size()) {
    if (text[at] == ' ') {
      ++at;
      continue;
    }
    if (count == 2) return false;
    size_t from = at;
    while (at < text.size() &&
           std::isdigit(static_cast<unsigned char>(text[at]))) {
      ++at;
    }
    if (at == from) return false;  // neither a figure nor a space
    groups[count++] = std::string_view(text).substr(from, at - from);
  }
  std::string_view eastings;
  std::string_view northings;
  if (count == 1) {
    if (groups[0].size() % 2 != 0) return false;
    eastings = groups[0].substr(0, groups[0].size() / 2);
    northings = groups[0].substr(groups[0].size() / 2);
  } else if (count == 2) {
    if (groups[0].size() != groups[1].size()) return false;
    eastings = groups[0];
    northings = groups[1];
  }
  int figures = static_cast<int>(eastings.size() * 2);
  if (figures > MAX_FIGURES) return false;
  int64_t size = SQUARE_100KM;
  int64_t e = 0;
  int64_t n = 0;
  for (size_t i = 0; i < eastings.size(); ++i) {
    size /= 10;
    e = e * 10 + (eastings[i] - '0');
    n = n * 10 + (northings[i] - '0');
  }
  square->east_m = east * SQUARE_100KM + e * size;
  square->north_m = north * SQUARE_100KM + n * size;
  square->size_m = size;
  square->figures = figures;
  return true;
}

bool square_holds_km(const GridSquare& square, int32_t grid_x, int32_t grid_y) {
  constexpr int64_t KM = 1000;
  int64_t x = grid_x * KM;
  int64_t y = grid_y * KM;
  if (square.size_m >= KM) {
    return x >= square.east_m && x + KM <= square.east_m + square.size_m &&
           y >= square.north_m && y + KM <= square.north_m + square.size_m;
  }
  return square.east_m >= x && square.east_m < x + KM && square.north_m >= y &&
         square.north_m < y + KM;
}

std::string square_letters(double east_km, double north_km) {
  double east = std::floor(east_km / 100), north = std::floor(north_km / 100);
  if (!(east >= 0 && east <= 6 && north >= 0 && north <= 12)) return "";
  int e = static_cast<int>(east), n = static_cast<int>(north);
  // The inverse of square_of_letters: the first letter names the 500-km
  // block (the false origin in block S), the second the square inside it,
  // each counted west to east, then north to south, without I.
  int l1 = (4 - (n + 5) / 5) * 5 + (e + 10) / 5;
  int l2 = (4 - n % 5) * 5 + e % 5;
  auto letter = [](int index) {
    return static_cast<char>('A' + index + (index >= 8 ? 1 : 0));
  };
  return {letter(l1), letter(l2)};
}
