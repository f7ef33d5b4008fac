/*
 * Looks a square up in the memo before converting it, and keeps new results while there is room.
 */
#include "answers/position_memo.h"

bool memo_lon_lat(const GeoTransform& geo, PositionMemo* memo, int32_t grid_x,
                  int32_t grid_y, double* lon, double* lat,
                  std::string* error) {
  // The cast through uint32_t stops a negative grid_y from spreading its sign bits over grid_x.
  uint64_t square = static_cast<uint64_t>(static_cast<uint32_t>(grid_x)) << 32 |
                    static_cast<uint32_t>(grid_y);
  auto found = memo->known.find(square);
  if (found != memo->known.end()) {
    *lon = found->second.lon;
    *lat = found->second.lat;
    return true;
  }
  if (!grid_to_lon_lat(geo, grid_x, grid_y, lon, lat, error)) return false;
  if (memo->known.size() < memo->limit) memo->known[square] = {*lon, *lat};
  return true;
}
