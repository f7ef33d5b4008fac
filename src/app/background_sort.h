// A list of surrounding parishes sorted by distance on a thread of its own
// while the program goes on: the order is worked out a stretch of distances
// at a time, and each settled stretch is copied in its new order, on a
// second thread where there are processors for it, into a ring of rows that
// the table reads straight through, so that the sorted table is shown from
// its first rows while the rest is still being sorted, without reading the
// list all over memory and without a second list.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "distance/distance_order.h"
#include "gazetteer/parish.h"
#include "gazetteer/refusable_room.h"

class BackgroundSort {
 public:
  // Lists of more parishes than this are worth sorting on a thread: a
  // shorter one is sorted in less time than it takes to show.
  static constexpr size_t LONG_LIST_ROWS = size_t{1} << 14;

  // Rows in the ring by default: 1.3 megabytes of parishes, which stay in
  // the processors' caches between their copy and their row. A list no
  // longer than its ring is small enough to stay there as it is, and is
  // read through its order.
  static constexpr size_t RING_ROWS = size_t{1} << 14;

  // Starts sorting `list` by its `distances` (one each, km). Neither may
  // change or end until finish() has returned. It works as on `processors`
  // processors; 0 for those the program may use.
  BackgroundSort(const std::vector<Parish>& list,
                 const std::vector<double>& distances,
                 size_t ring_rows = RING_ROWS, unsigned processors = 0);
  BackgroundSort(const BackgroundSort&) = delete;
  BackgroundSort& operator=(const BackgroundSort&) = delete;
  ~BackgroundSort();

  // Whether the sort is under way: false when the heap could not supply its
  // work space, and nothing else is to be asked of it.
  bool started() const;

  // After started(): the parish in row `row` of the sorted list, once it is
  // settled. Rows are asked for in increasing order, and each stays valid
  // until a later one is asked for.
  const Parish& row(size_t row);

  // Waits for the whole sort, with no more rows asked for, and gives its
  // order (as distance_order gives it).
  void finish(std::vector<uint32_t>* order);

 private:
  void work();
  void gather_beside();
  void gather(size_t placed, bool may_wait);
  void join();

  const std::vector<Parish>& list_;
  const std::vector<double>& distances_;
  bool started_ = false;
  OrderRoom room_;  // the order's work space, until it is done with it
  // Rows settled in the order and, when gathering, copied into the ring.
  std::atomic<size_t> settled_{0};
  // Rows settled in the order, for a gatherer of its own.
  std::atomic<size_t> ordered_{0};
  // Rows the table is done with, whose places in the ring may be reused.
  std::atomic<size_t> done_with_{0};
  std::vector<uint32_t> order_;
  // The ring's rows, each written before it is read, so left uninitialised;
  // none when the rows are read through the order.
  std::unique_ptr<Parish[], FreeMemory> ring_;
  size_t ring_rows_ = 0;
  size_t gathered_ = 0;       // the thread's own count of rows copied
  size_t known_settled_ = 0;  // the table's last look at settled_
  size_t told_done_ = 0;      // the table's last store to done_with_
  size_t woken_at_ = 0;       // the row at which it last woke the thread
  size_t ring_start_ = 0;     // the table's row in the ring's first place
  std::thread thread_;
  // Whether a wait watches before it sleeps: not when the threads share one
  // processor, where watching only keeps the other from running.
  bool watch_ = false;
  // Whether the rows are copied on a thread of their own, and that thread.
  bool gather_beside_ = false;
  std::thread gatherer_;
};
