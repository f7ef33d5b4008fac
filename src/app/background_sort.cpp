#include "app/background_sort.h"

#include <new>
#include <system_error>

#include "console/terminal.h"
#include "distance/distance_order.h"
#include "gazetteer/large_pages.h"

BackgroundSort::BackgroundSort(const std::vector<Parish>& list,
                               const std::vector<double>& distances) {
  // Room for the whole sorted list before the thread starts, so that it
  // never moves while rows are read from it; without the room the table
  // reads the list through the order instead.
  try {
    reserve_large(&gathered_, list.size());
    gathered_view_ = std::span<const Parish>(gathered_.data(), list.size());
    gathering_ = true;
  } catch (const std::bad_alloc&) {
    std::vector<Parish>().swap(gathered_);
  }
  with_signals_blocked([&] {
    try {
      thread_ =
          std::thread([this, &list, &distances] { work(list, distances); });
    } catch (const std::system_error&) {
      // No thread to be had: the list is sorted here and now.
      work(list, distances);
    }
  });
}

BackgroundSort::~BackgroundSort() { join(); }

void BackgroundSort::work(const std::vector<Parish>& list,
                          const std::vector<double>& distances) {
  const DistanceView view{
      .first = reinterpret_cast<const unsigned char*>(distances.data()),
      .count = distances.size()};
  // The list's parishes are read here in their new order, anywhere in
  // memory: each is asked for this many rows before it is copied.
  constexpr size_t AHEAD = 8;
  bool done = distance_order(view, &order_, [&](size_t placed) {
    if (placed == 0) {
      start_.store(Start::allocated, std::memory_order_release);
      start_.notify_all();
      return;
    }
    if (gathering_) {
      for (size_t k = gathered_.size(); k < placed; ++k) {
        if (k + AHEAD < placed) __builtin_prefetch(&list[order_[k + AHEAD]]);
        gathered_.push_back(list[order_[k]]);
      }
    }
    settled_.store(placed, std::memory_order_release);
    settled_.notify_all();
  });
  if (!done) {
    start_.store(Start::failed, std::memory_order_release);
    start_.notify_all();
  }
}

bool BackgroundSort::started() {
  start_.wait(Start::pending, std::memory_order_acquire);
  if (start_.load(std::memory_order_acquire) == Start::allocated) return true;
  join();
  return false;
}

size_t BackgroundSort::settled_beyond(size_t row) {
  for (;;) {
    size_t placed = settled_.load(std::memory_order_acquire);
    if (placed > row) return placed;
    settled_.wait(placed, std::memory_order_acquire);
  }
}

void BackgroundSort::finish(std::vector<Parish>* list,
                            std::vector<uint32_t>* order) {
  join();
  if (gathering_) {
    list->swap(gathered_);
    order->clear();
  } else {
    order->swap(order_);
  }
  std::vector<Parish>().swap(gathered_);
  gathered_view_ = {};
  gathering_ = false;
}

void BackgroundSort::join() {
  if (thread_.joinable()) thread_.join();
}
