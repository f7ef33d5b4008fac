// The order in which the sort by distance leaves a list, computed in
// O(n log n) from the distances alone, so that long lists sort quickly while
// parishes at equal distances end up exactly where the exchanges put them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "gazetteer/refusable_room.h"

// Distances read where they lie: `count` of them, the first at `first` and
// each `stride` bytes after the one before, so that a list of rows is
// ordered by the distances it holds without a copy of them.
struct DistanceView {
  const unsigned char* first = nullptr;
  size_t count = 0;
  size_t stride = sizeof(double);

  size_t size() const { return count; }
  double operator[](size_t k) const {
    double d;
    std::memcpy(&d, first + k * stride, sizeof d);
    return d;
  }
};

// The view of a list of distances.
inline DistanceView distance_view(const std::vector<double>& distances) {
  return {.first = reinterpret_cast<const unsigned char*>(distances.data()),
          .count = distances.size()};
}

// The view of the distances that `field` holds in each of `rows`.
template <typename Row>
DistanceView distance_view(const std::vector<Row>& rows, double Row::*field) {
  if (rows.empty()) return {};
  return {
      .first = reinterpret_cast<const unsigned char*>(&(rows.front().*field)),
      .count = rows.size(),
      .stride = sizeof(Row)};
}

// Fills `order` so that order[place] is the index in `distances` of the item
// that a selection sort by exchange leaves at `place`: for each place in
// turn, the first item at or after it with the strictly least distance
// changes places with it. Equal distances therefore need not keep their
// original order. No distance may be NaN. An empty input gives an empty
// order. Returns false, with `order` emptied, when memory runs out.
// Places are counted in 31 bits, which keeps the work space of a list of a
// million parishes small; a longer list is refused like an exhausted heap.
bool distance_order(const DistanceView& distances,
                    std::vector<uint32_t>* order);
bool distance_order(const std::vector<double>& distances,
                    std::vector<uint32_t>* order);

// Told by the order below how many of its first places are settled: those
// of `order` hold their final items and are not written again.
using OrderSettled = std::function<void(size_t placed)>;

// A distance's place in the sort of a stretch: all its bits as a key that
// sorts as the distances do, and its item; the spare word holds the item's
// place while its group is placed.
struct OrderEntry {
  uint64_t key;
  uint32_t item;
  uint32_t place;
};

// The work space of the order below, taken before any of the work, so that
// a caller learns that the heap cannot supply it before it hands the work
// to another thread: 12 bytes an item, the order included, and at most
// 320 KB besides.
struct OrderRoom {
  size_t count = 0;
  std::unique_ptr<uint32_t[], FreeMemory> items;     // by stretch
  std::unique_ptr<uint32_t[], FreeMemory> place_of;  // zero to start with
  std::unique_ptr<uint32_t[], FreeMemory> start;     // of each stretch
  std::unique_ptr<uint32_t[], FreeMemory> fill;      // and its next place
  std::unique_ptr<OrderEntry[], FreeMemory> keyed;   // a stretch's entries,
  std::unique_ptr<OrderEntry[], FreeMemory> sorted;  // those sorted,
  std::unique_ptr<uint32_t[], FreeMemory> slots;     // and the slots' ends
};

// Takes the room for the order of `count` items, with `order` emptied and
// its room reserved too. False, with nothing taken, when the heap refuses
// it or the list is too long.
bool take_order_room(size_t count, OrderRoom* room,
                     std::vector<uint32_t>* order);

// The same order, worked out in `room` (taken for as many items as
// `distances` holds) a stretch of distances at a time, so that its first
// places can be used on another thread while the rest is worked out.
// `settled(0)` is called once `order` has its full length, and from then on
// `order` is never moved; then `settled` is called with a rising count of
// settled places, last with them all. The room is freed on the way.
void distance_order(const DistanceView& distances, OrderRoom* room,
                    std::vector<uint32_t>* order, const OrderSettled& settled);

// The same in room of its own: false, with `order` empty, before any call
// when the heap cannot supply it.
bool distance_order(const DistanceView& distances, std::vector<uint32_t>* order,
                    const OrderSettled& settled);
