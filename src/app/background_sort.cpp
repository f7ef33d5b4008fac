#include "app/background_sort.h"

#include <algorithm>
#include <limits>
#include <new>

#include "distance/distance_order.h"
#include "gazetteer/large_pages.h"
#include "gazetteer/quiet_thread.h"

namespace {

// The table tells the thread how far it has read in steps of this many rows,
// and wakes it at once whenever the table itself has to wait.
constexpr size_t DONE_STEP = 1024;

constexpr size_t ALL_DONE = std::numeric_limits<size_t>::max();

}  // namespace

BackgroundSort::BackgroundSort(const std::vector<Parish>& list,
                               const std::vector<double>& distances,
                               size_t ring_rows)
    : list_(list), distances_(distances) {
  // Without room for the ring the table reads the list through the order.
  if (list.size() > ring_rows) {
    ring_rows_ = std::max<size_t>(ring_rows, 1);
    ring_.reset(new (std::nothrow) Parish[ring_rows_]);
    if (ring_) {
      advise_large_pages(ring_.get(), ring_rows_ * sizeof(Parish));
    } else {
      ring_rows_ = 0;
    }
  }
  if (!start_quiet_thread(&thread_, [this] { work(); })) {
    // No thread to be had: the list is sorted here and now, and read
    // through its order, since no table reads the ring meanwhile.
    ring_.reset();
    ring_rows_ = 0;
    work();
  }
}

BackgroundSort::~BackgroundSort() {
  done_with_.store(ALL_DONE, std::memory_order_release);
  done_with_.notify_all();
  join();
}

void BackgroundSort::work() {
  bool done =
      distance_order(distance_view(distances_), &order_, [this](size_t placed) {
        if (placed == 0) {
          start_.store(Start::allocated, std::memory_order_release);
          start_.notify_all();
          return;
        }
        if (ring_rows_ > 0) gather(placed);
        settled_.store(placed, std::memory_order_release);
        settled_.notify_all();
      });
  if (!done) {
    start_.store(Start::failed, std::memory_order_release);
    start_.notify_all();
  }
}

// Copies the newly settled rows into the ring, each into the place of a row
// the table is done with; when the ring is full, tells the table of the rows
// copied so far and waits for it to read on.
void BackgroundSort::gather(size_t placed) {
  // The parishes are read here in their new order, anywhere in memory: each
  // is asked for this many rows before it is copied.
  constexpr size_t AHEAD = 8;
  const size_t ring_rows = ring_rows_;
  size_t done_with = done_with_.load(std::memory_order_acquire);
  for (size_t k = gathered_; k < placed; ++k) {
    if (done_with == ALL_DONE) break;
    while (k >= done_with + ring_rows) {
      settled_.store(k, std::memory_order_release);
      settled_.notify_all();
      done_with_.wait(done_with, std::memory_order_acquire);
      done_with = done_with_.load(std::memory_order_acquire);
      if (done_with == ALL_DONE) break;
    }
    if (done_with == ALL_DONE) break;
    if (k + AHEAD < placed) __builtin_prefetch(&list_[order_[k + AHEAD]]);
    ring_[k % ring_rows] = list_[order_[k]];
  }
  gathered_ = placed;
}

bool BackgroundSort::started() {
  start_.wait(Start::pending, std::memory_order_acquire);
  if (start_.load(std::memory_order_acquire) == Start::allocated) return true;
  join();
  return false;
}

const Parish& BackgroundSort::row(size_t row) {
  if (row >= told_done_ + DONE_STEP) {
    told_done_ = row;
    done_with_.store(row, std::memory_order_release);
    // A thread waiting for room is woken once half the ring is free, not
    // for every step.
    if (ring_rows_ > 0 && row >= woken_at_ + ring_rows_ / 2) {
      woken_at_ = row;
      done_with_.notify_all();
    }
  }
  while (known_settled_ <= row) {
    known_settled_ = settled_.load(std::memory_order_acquire);
    if (known_settled_ > row) break;
    // About to wait: the thread may itself be waiting for room in the ring.
    if (woken_at_ != row) {
      told_done_ = row;
      woken_at_ = row;
      done_with_.store(row, std::memory_order_release);
      done_with_.notify_all();
    }
    settled_.wait(known_settled_, std::memory_order_acquire);
  }
  return ring_rows_ == 0 ? list_[order_[row]] : ring_[row % ring_rows_];
}

void BackgroundSort::finish(std::vector<uint32_t>* order) {
  done_with_.store(ALL_DONE, std::memory_order_release);
  done_with_.notify_all();
  join();
  order->swap(order_);
  std::vector<uint32_t>().swap(order_);
  ring_.reset();
  ring_rows_ = 0;
}

void BackgroundSort::join() {
  if (thread_.joinable()) thread_.join();
}
