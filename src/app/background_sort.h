// A list of surrounding parishes sorted by distance on a thread of its own
// while the program goes on: the order is worked out a stretch of distances
// at a time, and each settled stretch is gathered into a new list, so that
// the sorted table is shown from its first rows, read straight through,
// while the rest is still being sorted.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "gazetteer/parish.h"

class BackgroundSort {
 public:
  // Starts sorting `list` by its `distances` (one each, km). Neither may
  // change or end until finish() has returned.
  BackgroundSort(const std::vector<Parish>& list,
                 const std::vector<double>& distances);
  BackgroundSort(const BackgroundSort&) = delete;
  BackgroundSort& operator=(const BackgroundSort&) = delete;
  ~BackgroundSort();

  // Waits until the sort's work space is allocated and returns true; false
  // when the heap could not supply it, with the thread done.
  bool started();

  // Whether there was room to gather the parishes in their new order. If
  // so, from started() on, gathered() holds them as far as they are settled
  // (see settled_beyond); if not, the table reads the list through order().
  bool gathering() const { return gathering_; }
  std::span<const Parish> gathered() const { return gathered_view_; }
  // The order (as distance_order gives it), settled as far as
  // settled_beyond says; full length from started() on.
  const std::vector<uint32_t>& order() const { return order_; }

  // Waits until row `row` of the sorted list is settled (row < its length)
  // and returns how many rows are.
  size_t settled_beyond(size_t row);

  // Waits for the whole sort, then leaves the sorted list in `list` and an
  // empty `order` when it was gathered, else the list as it was and its
  // order in `order`.
  void finish(std::vector<Parish>* list, std::vector<uint32_t>* order);

 private:
  void work(const std::vector<Parish>& list,
            const std::vector<double>& distances);
  void join();

  enum class Start { pending, allocated, failed };
  std::atomic<Start> start_{Start::pending};
  std::atomic<size_t> settled_{0};
  std::vector<uint32_t> order_;
  bool gathering_ = false;
  std::vector<Parish> gathered_;  // reserved whole at once; never moves
  std::span<const Parish> gathered_view_;
  std::thread thread_;
};
