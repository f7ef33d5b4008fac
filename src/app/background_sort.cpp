#include "app/background_sort.h"

#include <algorithm>
#include <limits>

#include "distance/distance_order.h"
#include "gazetteer/large_pages.h"
#include "gazetteer/quiet_thread.h"

namespace {

// The table tells the thread how far it has read in steps of this many rows,
// and wakes it at once whenever the table itself has to wait.
constexpr size_t DONE_STEP = 1024;

constexpr size_t ALL_DONE = std::numeric_limits<size_t>::max();
// Told to the gatherer when the order is not worked out on a thread.
constexpr size_t STOPPED = std::numeric_limits<size_t>::max();

// The processors that copying the rows on a thread of its own needs: one
// for the table, one for the order and one for the copies.
constexpr unsigned GATHERER_PROCESSORS = 3;

}  // namespace

BackgroundSort::BackgroundSort(const std::vector<Parish>& list,
                               const std::vector<double>& distances,
                               size_t ring_rows, unsigned processors)
    : list_(list), distances_(distances) {
  if (processors == 0) processors = usable_processors();
  // Taken here, so that a heap that cannot supply it is known at once.
  if (!take_order_room(distances.size(), &room_, &order_)) return;
  started_ = true;
  // Without room for the ring the table reads the list through the order.
  if (list.size() > ring_rows) {
    ring_rows_ = std::max<size_t>(ring_rows, 1);
    ring_ = room_for<Parish>(ring_rows_);
    if (ring_) {
      advise_large_pages(ring_.get(), ring_rows_ * sizeof(Parish));
    } else {
      ring_rows_ = 0;
    }
  }
  watch_ = processors > 1;
  // The rows are copied beside the order where there are processors for
  // both; otherwise the order's thread copies them as well.
  gather_beside_ = ring_rows_ > 0 && processors >= GATHERER_PROCESSORS &&
                   start_quiet_thread(&gatherer_, [this] { gather_beside(); });
  if (!start_quiet_thread(&thread_, [this] { work(); })) {
    // No thread to be had: the list is sorted here and now, and read
    // through its order, since no table reads the ring meanwhile.
    ordered_.store(STOPPED, std::memory_order_release);
    ordered_.notify_all();
    join();
    gather_beside_ = false;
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
  distance_order(distance_view(distances_), &room_, &order_,
                 [this](size_t placed) {
                   if (placed == 0) return;
                   if (gather_beside_) {
                     ordered_.store(placed, std::memory_order_release);
                     ordered_.notify_all();
                   } else if (ring_rows_ > 0) {
                     gather(placed, false);
                   } else {
                     settled_.store(placed, std::memory_order_release);
                     settled_.notify_all();
                   }
                 });
  // The order's work space is freed by now, while the table still reads.
  if (ring_rows_ > 0 && !gather_beside_) gather(order_.size(), true);
}

// The gatherer's own thread: copies the rows as the order settles them, until
// all are copied, the table is done with them, or the order is not to be
// worked out on a thread after all.
void BackgroundSort::gather_beside() {
  const size_t count = list_.size();
  size_t ordered = 0;
  while (gathered_ < count) {
    if (ordered <= gathered_) {
      ordered = watch_for_change(ordered_, ordered, watch_);
      continue;
    }
    if (ordered == STOPPED) return;
    gather(ordered, true);
    if (done_with_.load(std::memory_order_acquire) == ALL_DONE) return;
  }
}

// Copies newly settled rows into the ring, each into the place of a row the
// table is done with, and tells the table how far they go. A full ring makes
// it wait for the table to read on when it `may_wait`; else it ends the copy
// for now, so that the order's thread goes on with the order.
void BackgroundSort::gather(size_t placed, bool may_wait) {
  // The parishes are read here in their new order, anywhere in memory: each
  // is asked for this many rows before it is copied.
  constexpr size_t AHEAD = 8;
  const size_t ring_rows = ring_rows_;
  size_t done_with = done_with_.load(std::memory_order_acquire);
  size_t k = gathered_;
  while (k < placed && done_with != ALL_DONE) {
    if (k >= done_with + ring_rows) {
      if (!may_wait) break;
      settled_.store(k, std::memory_order_release);
      settled_.notify_all();
      done_with_.wait(done_with, std::memory_order_acquire);
      done_with = done_with_.load(std::memory_order_acquire);
      continue;
    }
    const size_t end = std::min(placed, done_with + ring_rows);
    // Counted along rather than divided out for every row.
    size_t slot = k % ring_rows;
    for (; k < end; ++k) {
      if (k + AHEAD < placed) __builtin_prefetch(&list_[order_[k + AHEAD]]);
      ring_[slot] = list_[order_[k]];
      if (++slot == ring_rows) slot = 0;
    }
    done_with = done_with_.load(std::memory_order_acquire);
  }
  gathered_ = k;
  settled_.store(k, std::memory_order_release);
  settled_.notify_all();
}

bool BackgroundSort::started() const { return started_; }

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
    known_settled_ = watch_for_change(settled_, known_settled_, watch_);
  }
  if (ring_rows_ == 0) return list_[order_[row]];
  // The ring's first row, moved on as the rows come round, rather than a
  // division for every row.
  while (row - ring_start_ >= ring_rows_) ring_start_ += ring_rows_;
  return ring_[row - ring_start_];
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
  if (gatherer_.joinable()) gatherer_.join();
}
