#include "distance/distance_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "gazetteer/large_pages.h"
#include "gazetteer/refusable_room.h"

namespace {

// The address of the k-th distance, to ask for it ahead of its use.
const unsigned char* distance_address(const DistanceView& distances, size_t k) {
  return distances.first + k * distances.stride;
}

uint64_t exact_key(double distance) {
  // Adding zero makes -0 into +0, so that the two equal zeros share a key.
  double d = distance + 0.0;
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

// The distance whose exact key is `key`.
double key_distance(uint64_t key) {
  uint64_t bits = (key >> 63) != 0 ? key & ~(uint64_t{1} << 63) : ~key;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The stretches of distance that the stepwise sort spreads a list into:
// about a thousand items a stretch, at most 4,096 of them, so that the
// spread writes to few enough places at once to stay in the cache, and each
// stretch is sorted in the cache before the next.
size_t stretch_count(size_t n) { return std::clamp<size_t>(n / 1024, 1, 4096); }

// The room for sorting one stretch in the cache: a stretch of more items
// than this is sorted where it lies.
constexpr size_t STRETCH_ROOM = 8192;

// The entries that a list of `n` items sorts a stretch in: never more than
// it has, and at least one.
size_t stretch_entries(size_t n) {
  return std::min<size_t>(std::max<size_t>(n, 1), STRETCH_ROOM);
}

// How a list's distances are spread into stretches: evenly between the
// least and the greatest finite distance. A greater distance never lies in
// an earlier stretch; infinite ones lie in the first or last.
struct Spread {
  double least = 0;
  double scale = 0;
  size_t stretches = 1;

  size_t stretch_of(double d) const {
    double b = (d - least) * scale;
    if (!(b > 0)) return 0;
    return b < static_cast<double>(stretches - 1) ? static_cast<size_t>(b)
                                                  : stretches - 1;
  }
};

Spread plan_spread(const DistanceView& distances, size_t stretches) {
  double least = std::numeric_limits<double>::infinity();
  double greatest = -least;
  for (size_t k = 0; k < distances.size(); ++k) {
    double d = distances[k];
    if (std::isfinite(d)) {
      least = std::min(least, d);
      greatest = std::max(greatest, d);
    }
  }
  const double range = greatest - least;
  Spread spread;
  spread.stretches = stretches;
  if (std::isfinite(range) && range > 0) {
    spread.least = least;
    spread.scale = static_cast<double>(stretches) / range;
  }
  return spread;
}

// Fills `start` (one more than the stretches, all 0) with where each stretch
// starts among the items spread, and the end.
void count_stretches(const DistanceView& distances, const Spread& spread,
                     uint32_t* start) {
  // Counted one place on, then summed.
  for (size_t k = 0; k < distances.size(); ++k) {
    ++start[spread.stretch_of(distances[k]) + 1];
  }
  for (size_t b = 1; b <= spread.stretches; ++b) start[b] += start[b - 1];
}

// Puts the items whose distances lie in the stretches [first, end) in their
// places among `items`, each stretch's from `fill` on, which each moves on.
void fill_stretches(const DistanceView& distances, const Spread& spread,
                    size_t first, size_t end, uint32_t* fill, uint32_t* items) {
  for (size_t k = 0; k < distances.size(); ++k) {
    const size_t b = spread.stretch_of(distances[k]);
    if (b >= first && b < end) items[fill[b]++] = static_cast<uint32_t>(k);
  }
}

// Reads the distances of the items [begin, end) into `keyed`, each with its
// exact key.
void key_items(const DistanceView& distances, const uint32_t* begin,
               const uint32_t* end, OrderEntry* keyed) {
  // The distances are read in the order of the spread, anywhere in memory:
  // each is asked for this many items before it is needed.
  constexpr ptrdiff_t AHEAD = 16;
  for (const uint32_t* i = begin; i < end; ++i) {
    if (end - i > AHEAD) {
      __builtin_prefetch(distance_address(distances, i[AHEAD]));
    }
    *keyed++ = {exact_key(distances[*i]), *i, 0};
  }
}

// Sorts the entries [begin, end) by key into `out`, with `count` (one more
// than the entries) as work space: spread into as many slots as there are
// entries by where each distance lies in the stretch, which leaves a slot
// nearly always one distance, and each slot then sorted by insertion.
void sort_stretch(const OrderEntry* begin, const OrderEntry* end,
                  OrderEntry* out, uint32_t* count) {
  const size_t m = static_cast<size_t>(end - begin);
  uint64_t low = begin->key;
  uint64_t high = low;
  for (const OrderEntry* e = begin + 1; e < end; ++e) {
    low = std::min(low, e->key);
    high = std::max(high, e->key);
  }
  const double least = key_distance(low);
  const double range = key_distance(high) - least;
  if (low == high || !std::isfinite(range) || !(range > 0)) {
    std::copy(begin, end, out);
    if (low != high) {
      std::sort(out, out + m, [](const OrderEntry& a, const OrderEntry& b) {
        return a.key < b.key;
      });
    }
    return;
  }
  const double scale = static_cast<double>(m) / range;
  const double last = static_cast<double>(m - 1);
  auto slot_of = [&](uint64_t key) -> size_t {
    double b = (key_distance(key) - least) * scale;
    if (!(b > 0)) return 0;
    return b < last ? static_cast<size_t>(b) : m - 1;
  };
  std::fill(count, count + m + 1, 0);
  for (const OrderEntry* e = begin; e < end; ++e) ++count[slot_of(e->key) + 1];
  for (size_t b = 1; b <= m; ++b) count[b] += count[b - 1];
  for (const OrderEntry* e = begin; e < end; ++e) {
    out[count[slot_of(e->key)]++] = *e;
  }
  // Each slot now ends where the next begins: sorted by insertion, which
  // leaves a slot of one distance as it is.
  size_t slot_start = 0;
  for (size_t b = 0; b < m; ++b) {
    const size_t slot_end = count[b];
    for (size_t k = slot_start + 1; k < slot_end; ++k) {
      OrderEntry e = out[k];
      size_t j = k;
      while (j > slot_start && e.key < out[j - 1].key) {
        out[j] = out[j - 1];
        --j;
      }
      out[j] = e;
    }
    slot_start = slot_end;
  }
}

// The exchanges replayed, in arrays that start all zero: an unsettled place
// holds its item less the place, and an item its place less the item, so
// that zeros stand for every item where it starts, and the arrays need no
// pass to set them up. A settled place holds its item itself and is not read
// again.
struct ZeroBasedExchanges {
  uint32_t* item_at = nullptr;
  uint32_t* place_of = nullptr;
  uint32_t next_place = 0;
};

uint32_t place_of(const ZeroBasedExchanges& x, uint32_t item) {
  return x.place_of[item] + item;
}

// The exchange that fills the next place with the item at `from`.
void exchange(ZeroBasedExchanges* x, uint32_t from) {
  const uint32_t to = x->next_place;
  const uint32_t placed = x->item_at[from] + from;
  const uint32_t displaced = x->item_at[to] + to;
  // In this order, so that an item placed where it stands ends up settled.
  x->item_at[from] = displaced - from;
  x->place_of[displaced] = from - displaced;
  x->item_at[to] = placed;
  ++x->next_place;
}

// Places the groups of the sorted entries [begin, end), nearest first: a
// group's items in the order of the places they hold.
void place_exact(ZeroBasedExchanges* x, OrderEntry* begin, OrderEntry* end) {
  // The items' places are read in the order of the sort, anywhere in memory:
  // each is asked for this many entries before it is needed.
  constexpr ptrdiff_t AHEAD = 16;
  for (OrderEntry* e = begin; e < begin + std::min(AHEAD, end - begin); ++e) {
    __builtin_prefetch(&x->place_of[e->item]);
  }
  for (OrderEntry* group = begin; group < end;) {
    OrderEntry* group_end = group + 1;
    while (group_end < end && group_end->key == group->key) ++group_end;
    for (OrderEntry* e = group; e < group_end && end - e > AHEAD; ++e) {
      __builtin_prefetch(&x->place_of[e[AHEAD].item]);
    }
    if (group_end - group == 1) {
      exchange(x, place_of(*x, group->item));
    } else {
      for (OrderEntry* e = group; e < group_end; ++e) {
        e->place = place_of(*x, e->item);
      }
      std::sort(group, group_end, [](const OrderEntry& a, const OrderEntry& b) {
        return a.place < b.place;
      });
      for (OrderEntry* e = group; e < group_end; ++e) exchange(x, e->place);
    }
    group = group_end;
  }
}

// Sorts the items [begin, end) of a stretch too long for the cache by their
// distances where they lie, and places their groups: a group's items are
// read for the last time, so their places are written over them, and they
// are placed in the order of those.
void sort_and_place_items(const DistanceView& distances, ZeroBasedExchanges* x,
                          uint32_t* begin, uint32_t* end) {
  std::sort(begin, end, [&distances](uint32_t a, uint32_t b) {
    return distances[a] < distances[b];
  });
  for (uint32_t* group = begin; group < end;) {
    const double d = distances[*group];
    uint32_t* group_end = group + 1;
    while (group_end < end && distances[*group_end] == d) ++group_end;
    for (uint32_t* i = group; i < group_end; ++i) *i = place_of(*x, *i);
    std::sort(group, group_end);
    for (uint32_t* i = group; i < group_end; ++i) exchange(x, *i);
    group = group_end;
  }
}

// Places are counted in 31 bits.
constexpr size_t MOST_ITEMS = size_t{1} << 31;

}  // namespace

bool take_order_room(size_t count, OrderRoom* room,
                     std::vector<uint32_t>* order) {
  order->clear();
  *room = OrderRoom();
  if (count > MOST_ITEMS) return false;
  const size_t n = std::max<size_t>(count, 1);
  const size_t stretches = stretch_count(count);
  const size_t entries = stretch_entries(count);
  OrderRoom taken;
  taken.count = count;
  taken.items = room_for<uint32_t>(n);
  // The zeros of the places are the kernel's until the exchanges write them.
  taken.place_of = zeroed_room_for<uint32_t>(n);
  taken.start = zeroed_room_for<uint32_t>(stretches + 1);
  taken.fill = room_for<uint32_t>(stretches + 1);
  taken.keyed = room_for<OrderEntry>(entries);
  taken.sorted = room_for<OrderEntry>(entries);
  taken.slots = room_for<uint32_t>(entries + 1);
  if (!taken.items || !taken.place_of || !taken.start || !taken.fill ||
      !taken.keyed || !taken.sorted || !taken.slots) {
    return false;
  }
  try {
    reserve_large(order, count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  advise_large_pages(taken.items.get(), n * sizeof(uint32_t));
  advise_large_pages(taken.place_of.get(), n * sizeof(uint32_t));
  *room = std::move(taken);
  return true;
}

// Within one distance the exchanges place the items in the order of the
// places they hold when the first of them is placed: every item already
// placed is nearer and stands before them, and each exchange moves the
// displaced, farther item to the place just emptied, so the places of the
// rest of the group do not change. Walking the groups in increasing distance
// while tracking which item holds which place reproduces every exchange.
void distance_order(const DistanceView& distances, OrderRoom* room,
                    std::vector<uint32_t>* order, const OrderSettled& settled) {
  const uint32_t n = static_cast<uint32_t>(room->count);
  const size_t stretches = stretch_count(n);
  const size_t entries = stretch_entries(n);
  uint32_t* items = room->items.get();
  uint32_t* start = room->start.get();
  uint32_t* fill = room->fill.get();
  // Zeros are where every item stands before the first exchange.
  order->resize(n);
  settled(0);
  const Spread spread = plan_spread(distances, stretches);
  count_stretches(distances, spread, start);
  std::copy(start, start + stretches + 1, fill);
  // The nearest stretches, to some sixteen thousand places, are filled
  // first, so that their places are settled before the rest is spread.
  size_t early = 1;
  while (early < stretches && start[early] < 16384) ++early;
  fill_stretches(distances, spread, 0, early, fill, items);
  ZeroBasedExchanges x = {order->data(), room->place_of.get(), 0};
  // Settled places are told in steps that grow from 256 to 4,096 places, so
  // that the first are told soon and the rest not stretch by stretch.
  uint32_t step = 256;
  uint32_t told = 0;
  for (size_t b = 0; b < stretches; ++b) {
    if (b == early) {
      fill_stretches(distances, spread, early, stretches, fill, items);
    }
    uint32_t* begin = items + start[b];
    uint32_t* end = items + start[b + 1];
    const size_t m = static_cast<size_t>(end - begin);
    if (m == 0) continue;
    if (m <= entries) {
      OrderEntry* keyed = room->keyed.get();
      OrderEntry* sorted = room->sorted.get();
      key_items(distances, begin, end, keyed);
      sort_stretch(keyed, keyed + m, sorted, room->slots.get());
      place_exact(&x, sorted, sorted + m);
    } else {
      sort_and_place_items(distances, &x, begin, end);
    }
    if (x.next_place - told >= step) {
      told = x.next_place;
      settled(told);
      step = std::min<uint32_t>(step * 2, 4096);
    }
  }
  *room = OrderRoom();
  if (told < n) settled(n);
}

bool distance_order(const DistanceView& distances, std::vector<uint32_t>* order,
                    const OrderSettled& settled) {
  OrderRoom room;
  if (!take_order_room(distances.size(), &room, order)) return false;
  distance_order(distances, &room, order, settled);
  return true;
}

bool distance_order(const DistanceView& distances,
                    std::vector<uint32_t>* order) {
  return distance_order(distances, order, [](size_t) {});
}

bool distance_order(const std::vector<double>& distances,
                    std::vector<uint32_t>* order) {
  return distance_order(distance_view(distances), order);
}
