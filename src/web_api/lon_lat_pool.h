// Open conversions to longitude and latitude, kept between requests: opening
// one reads PROJ's database, which takes far longer than an answer, and one
// conversion serves only one thread at a time. Each keeps the squares it has
// converted, so that a whole country's answer converts each square once.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "answers/answer.h"
#include "answers/geo_transform.h"
#include "answers/position_memo.h"

// One conversion of the national grid with the squares it has converted.
struct PooledConversion {
  GeoTransform geo;
  PositionMemo memo;
};

struct LonLatPool {
  std::mutex mutex;
  std::vector<std::unique_ptr<PooledConversion>> idle;
};

// Fills the longitude and latitude of the answer's parishes with a
// conversion of `pool` (opened when none is idle) and gives it back. False
// with the reason in `error` when the conversion cannot be opened or used.
// In a build without PROJ the answer keeps its grid positions only, and
// says why.
bool locate_with_pool(LonLatPool* pool, Answer* answer, std::string* error);
