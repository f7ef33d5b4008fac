/*
 * Answers whether a map box meets any of a set of equal dots without trying them all. The
 * constructor sorts the centres into square cells, kept row by row in one array with the start of
 * each cell in starts_, and overlaps then tests only the dots in cells near the box. The
 * constructor calls each up to three times, to measure, count and fill, so it must give the same
 * centres every time.
 */
#include "answers/dot_index.h"

#include <algorithm>
#include <cmath>

namespace {

// More cells than this many a dot cost more to keep than they save.
constexpr double CELLS_PER_DOT = 2;
constexpr double MIN_CELLS = 4096;

}  // namespace

DotIndex::DotIndex(const EachCentre& each, double radius, double cell)
    : radius_(radius), cell_(cell > 0 ? cell : 1) {
  size_t count = 0;
  double right = 0, bottom = 0;
  each([&](double x, double y) {
    if (count == 0) {
      left_ = right = x;
      top_ = bottom = y;
    }
    left_ = std::min(left_, x);
    right = std::max(right, x);
    top_ = std::min(top_, y);
    bottom = std::max(bottom, y);
    ++count;
  });
  if (count == 0) return;
  // Dots spread thin over a wide map: larger cells, so that the empty ones
  // do not outnumber the dots.
  double limit =
      std::max(MIN_CELLS, CELLS_PER_DOT * static_cast<double>(count));
  double area = ((right - left_) / cell_ + 1) * ((bottom - top_) / cell_ + 1);
  // For example, 100 dots allow 4096 cells; an area of 65536 is 16 times that, so the side of a
  // cell grows fourfold.
  if (area > limit) cell_ *= std::sqrt(area / limit);
  columns_ = static_cast<long>(std::floor((right - left_) / cell_)) + 1;
  rows_ = static_cast<long>(std::floor((bottom - top_) / cell_)) + 1;

  size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  starts_.assign(cells + 1, 0);
  auto cell_of = [&](double x, double y) {
    return static_cast<size_t>(row_of(y) * columns_ + column_of(x));
  };
  auto whole_steps = [](double offset) {
    return offset >= 0 && offset <= UINT16_MAX && offset == std::floor(offset);
  };
  bool in_steps = true;
  each([&](double x, double y) {
    // Counted one place along, so that the running sum below turns counts into starts: 2, 0 and 3
    // dots in three cells give 0, 2, 2, 5.
    ++starts_[cell_of(x, y) + 1];
    // Centres at whole steps from the top left corner fit in 16 bits each way. Adding the corner
    // back must give the very same number, or all centres go into exact_ instead.
    in_steps = in_steps && whole_steps(x - left_) && whole_steps(y - top_) &&
               left_ + (x - left_) == x && top_ + (y - top_) == y;
  });
  for (size_t c = 0; c < cells; ++c) starts_[c + 1] += starts_[c];
  std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
  if (in_steps) {
    steps_.resize(count);
    each([&](double x, double y) {
      steps_[next[cell_of(x, y)]++] = {static_cast<uint16_t>(x - left_),
                                       static_cast<uint16_t>(y - top_)};
    });
  } else {
    exact_.resize(count);
    each([&](double x, double y) { exact_[next[cell_of(x, y)]++] = {x, y}; });
  }
}

long DotIndex::column_of(double x) const {
  double at = std::floor((x - left_) / cell_);
  // A position outside the dots' area is taken to the nearest edge column, so a box may reach past
  // it.
  return static_cast<long>(
      std::clamp(at, 0.0, static_cast<double>(columns_ - 1)));
}

long DotIndex::row_of(double y) const {
  double at = std::floor((y - top_) / cell_);
  return static_cast<long>(std::clamp(at, 0.0, static_cast<double>(rows_ - 1)));
}

template <typename Centre>
bool DotIndex::overlaps_in(const std::vector<Centre>& centres, double origin_x,
                           double origin_y, const MapBox& box) const {
  // Every dot that meets the box has its centre within a radius of it; a
  // little more, so that rounding at a cell's edge loses none.
  double reach = radius_ + cell_ * 1e-6;
  long first_column = column_of(box.left - reach);
  long last_column = column_of(box.right + reach);
  long first_row = row_of(box.top - reach);
  long last_row = row_of(box.bottom + reach);
  for (long row = first_row; row <= last_row; ++row) {
    size_t at = static_cast<size_t>(row * columns_);
    size_t from = starts_[at + static_cast<size_t>(first_column)];
    // The cells of a row lie next to each other, so one run covers them from the first column to
    // the end of the last.
    size_t to = starts_[at + static_cast<size_t>(last_column) + 1];
    for (size_t i = from; i < to; ++i) {
      double x = origin_x + centres[i].x, y = origin_y + centres[i].y;
      MapBox dot{x - radius_, y - radius_, x + radius_, y + radius_};
      if (dot.overlaps(box)) return true;
    }
  }
  return false;
}

bool DotIndex::overlaps(const MapBox& box) const {
  if (starts_.empty()) return false;
  // Only one of the two arrays is filled, so an empty steps_ means that exact_ holds the centres,
  // which need no origin added.
  if (steps_.empty()) return overlaps_in(exact_, 0, 0, box);
  return overlaps_in(steps_, left_, top_, box);
}
