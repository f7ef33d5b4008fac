/*
 * Compares a map reference with a grid position and words the disagreement. map_ref_disagreement
 * turns the reference into a square in metres and asks whether it holds the position in
 * kilometres; the helpers write the square's side and corner to the precision of the reference.
 */
#include "gazetteer_files/map_ref_agreement.h"

#include "gazetteer/map_reference.h"
#include "texts/message_text.h"

namespace {

// "1-km", "10-km", "100-m": the side of a square.
std::string side_of(int64_t size_m) {
  return size_m >= 1000 ? std::to_string(size_m / 1000) + "-km"
                        : std::to_string(size_m) + "-m";
}

// Metres as kilometres, with the decimals a square smaller than a
// kilometre needs.
std::string km_of(int64_t metres, int64_t size_m) {
  std::string km = std::to_string(metres / 1000);
  if (size_m >= 1000) return km;
  // Adding 1000 keeps leading zeros: 45 m becomes 1045 and then "045". The loop drops one digit
  // for each factor of ten in the side, so 398400 m gives "398.4" for a 100-m square and "398.40"
  // for a 10-m one.
  std::string rest = std::to_string(1000 + metres % 1000).substr(1);
  while (size_m >= 10 && rest.size() > 1) {
    rest.pop_back();
    size_m /= 10;
  }
  return km + "." + rest;
}

}  // namespace

std::string map_ref_disagreement(const std::string& map_ref,
                                 bool position_known, int32_t grid_x,
                                 int32_t grid_y) {
  if (!position_known) return "";
  size_t end = map_ref.find_last_not_of(' ');
  // A field of spaces becomes an empty text.
  std::string text = end == std::string::npos ? "" : map_ref.substr(0, end + 1);
  GridSquare square;
  // `square` may be used only after this succeeds.
  if (!read_map_reference(text, &square)) return "";
  if (square_holds_km(square, grid_x, grid_y)) return "";
  return "map_ref \"" + printable(text) + "\" names the " +
         side_of(square.size_m) + " square at " +
         km_of(square.east_m, square.size_m) + "," +
         km_of(square.north_m, square.size_m) +
         ", which does not hold the grid position " + std::to_string(grid_x) +
         "," + std::to_string(grid_y);
}
