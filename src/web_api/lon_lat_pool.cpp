/*
 * Lends an idle conversion to one answer at a time and takes it back even when locating failed;
 * one that could not be opened is dropped.
 */
#include "web_api/lon_lat_pool.h"

bool locate_with_pool(LonLatPool* pool, Answer* answer, std::string* error) {
  if (leave_without_lon_lat(answer)) return true;
  std::unique_ptr<PooledConversion> geo;
  {
    std::lock_guard<std::mutex> lock(pool->mutex);
    if (!pool->idle.empty()) {
      geo = std::move(pool->idle.back());
      pool->idle.pop_back();
    }
  }
  // Opened outside the lock, so that a slow opening holds up no other request.
  if (geo == nullptr) {
    geo = std::make_unique<PooledConversion>();
    if (open_geo_transform(DEFAULT_GRID_CRS, &geo->geo, error) !=
        GridFault::none) {
      return false;
    }
  }
  bool located = locate_answer(geo->geo, answer, error, &geo->memo);
  std::lock_guard<std::mutex> lock(pool->mutex);
  pool->idle.push_back(std::move(geo));
  return located;
}
