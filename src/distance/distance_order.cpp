#include "distance/distance_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>

#include "base/large_pages.h"
#include "base/malloc_array.h"

namespace {

// The address of the k-th distance, to prefetch it ahead of its use.
const unsigned char* distance_address(const DistanceView& distances, size_t k) {
  return distances.first + k * distances.stride;
}

// The bits of a distance as an unsigned key that sorts as the distances do
// (the usual flip of a double's sign and exponent bits).
uint64_t sort_key(double distance) {
  // Adding zero makes -0 into +0, so that the two equal zeros share a key.
  double d = distance + 0.0;
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

// The distance whose key is `key`.
double key_distance(uint64_t key) {
  uint64_t bits = (key >> 63) != 0 ? key & ~(uint64_t{1} << 63) : ~key;
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// The buckets of the bucket sort: about a thousand items a bucket, at most
// 4,096 buckets, so that the pass that distributes the items writes to few
// enough cache lines at once to keep them all in the cache, and each bucket
// is sorted in the cache before the next.
size_t bucket_count(size_t n) { return std::clamp<size_t>(n / 1024, 1, 4096); }

// A bucket of more items than this is sorted where it lies, not copied into
// the cache-sized work space.
constexpr size_t MOST_CACHED_ITEMS = 8192;

// The work space's items for a list of `n`: never more than it has, and at
// least one.
size_t cached_items(size_t n) {
  return std::min<size_t>(std::max<size_t>(n, 1), MOST_CACHED_ITEMS);
}

// Buckets of equal width between the least and the greatest finite
// distance. A greater distance never lies in an earlier bucket; infinite
// ones lie in the first or last.
struct Buckets {
  double least = 0;
  double scale = 0;
  size_t count = 1;

  size_t bucket_of(double d) const {
    double b = (d - least) * scale;
    if (!(b > 0)) return 0;
    return b < static_cast<double>(count - 1) ? static_cast<size_t>(b)
                                              : count - 1;
  }
};

Buckets plan_buckets(const DistanceView& distances, size_t count) {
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
  Buckets buckets;
  buckets.count = count;
  if (std::isfinite(range) && range > 0) {
    buckets.least = least;
    buckets.scale = static_cast<double>(count) / range;
  }
  return buckets;
}

// Fills `start` (one more than the buckets) with the index where each
// bucket starts among the distributed items, and the end: a count of each
// bucket's items, then its prefix sum.
void count_bucket_starts(const DistanceView& distances, const Buckets& buckets,
                         uint32_t* start) {
  std::fill(start, start + buckets.count + 1, 0);
  for (size_t k = 0; k < distances.size(); ++k) {
    ++start[buckets.bucket_of(distances[k]) + 1];
  }
  for (size_t b = 1; b <= buckets.count; ++b) start[b] += start[b - 1];
}

// Puts every item in its bucket among `items`, each bucket filled from
// `fill` on (a copy of the starts, moved on as it fills).
void distribute(const DistanceView& distances, const Buckets& buckets,
                uint32_t* fill, uint32_t* items) {
  for (size_t k = 0; k < distances.size(); ++k) {
    items[fill[buckets.bucket_of(distances[k])]++] = static_cast<uint32_t>(k);
  }
}

// An item of a bucket with its sort key; `position` holds the item's
// position while its group of equal distances is placed.
struct KeyedItem {
  uint64_t key;
  uint32_t item;
  uint32_t position;
};

// Reads the distances of the items [begin, end) into `keyed`, each with its
// key.
void key_items(const DistanceView& distances, const uint32_t* begin,
               const uint32_t* end, KeyedItem* keyed) {
  // The distances are read in bucket order, anywhere in memory: each is
  // prefetched this many items before it is needed.
  constexpr ptrdiff_t AHEAD = 16;
  for (const uint32_t* i = begin; i < end; ++i) {
    if (end - i > AHEAD) {
      __builtin_prefetch(distance_address(distances, i[AHEAD]));
    }
    *keyed++ = {sort_key(distances[*i]), *i, 0};
  }
}

// Sorts the keyed items [begin, end) of one bucket by key into `out`, with
// `ends` (one more than the items) as work space: a second bucket sort, into
// as many sub-buckets as there are items by where each distance lies in the
// bucket's range, which nearly always leaves one distance a sub-bucket, and
// each sub-bucket then sorted by insertion.
void sort_bucket(const KeyedItem* begin, const KeyedItem* end, KeyedItem* out,
                 uint32_t* ends) {
  const size_t m = static_cast<size_t>(end - begin);
  uint64_t low = begin->key;
  uint64_t high = low;
  for (const KeyedItem* e = begin + 1; e < end; ++e) {
    low = std::min(low, e->key);
    high = std::max(high, e->key);
  }
  const double least = key_distance(low);
  const double range = key_distance(high) - least;
  if (low == high || !std::isfinite(range) || !(range > 0)) {
    std::copy(begin, end, out);
    if (low != high) {
      std::sort(out, out + m, [](const KeyedItem& a, const KeyedItem& b) {
        return a.key < b.key;
      });
    }
    return;
  }
  const double scale = static_cast<double>(m) / range;
  const double last = static_cast<double>(m - 1);
  auto sub_bucket_of = [&](uint64_t key) -> size_t {
    double b = (key_distance(key) - least) * scale;
    if (!(b > 0)) return 0;
    return b < last ? static_cast<size_t>(b) : m - 1;
  };
  std::fill(ends, ends + m + 1, 0);
  for (const KeyedItem* e = begin; e < end; ++e) {
    ++ends[sub_bucket_of(e->key) + 1];
  }
  for (size_t b = 1; b <= m; ++b) ends[b] += ends[b - 1];
  for (const KeyedItem* e = begin; e < end; ++e) {
    out[ends[sub_bucket_of(e->key)]++] = *e;
  }
  // Each sub-bucket now ends where the next begins.
  size_t sub_start = 0;
  for (size_t b = 0; b < m; ++b) {
    const size_t sub_end = ends[b];
    for (size_t k = sub_start + 1; k < sub_end; ++k) {
      KeyedItem e = out[k];
      size_t j = k;
      while (j > sub_start && e.key < out[j - 1].key) {
        out[j] = out[j - 1];
        --j;
      }
      out[j] = e;
    }
    sub_start = sub_end;
  }
}

// The selection sort's exchanges replayed on the permutation it builds,
// with its inverse: item_at[position] is the item at a position (the order
// being built), position_of[item] the position of an item not yet placed.
// Positions before `next` hold their final items.
struct Permutation {
  uint32_t* item_at = nullptr;
  uint32_t* position_of = nullptr;
  uint32_t next = 0;
};

// The exchange that fills the next position with the item at `from`; the
// item there moves to `from`.
void exchange(Permutation* p, uint32_t from) {
  const uint32_t to = p->next++;
  const uint32_t moved = p->item_at[from];
  const uint32_t displaced = p->item_at[to];
  p->item_at[from] = displaced;
  p->position_of[displaced] = from;
  p->item_at[to] = moved;
}

// Places the sorted keyed items [begin, end) in groups of equal distance,
// nearest first: a group's items in the order of the positions they hold.
void place_groups(Permutation* p, KeyedItem* begin, KeyedItem* end) {
  // The items' positions are read in sorted order, anywhere in memory: each
  // is prefetched this many items before it is needed.
  constexpr ptrdiff_t AHEAD = 16;
  for (KeyedItem* e = begin; e < begin + std::min(AHEAD, end - begin); ++e) {
    __builtin_prefetch(&p->position_of[e->item]);
  }
  for (KeyedItem* group = begin; group < end;) {
    KeyedItem* group_end = group + 1;
    while (group_end < end && group_end->key == group->key) ++group_end;
    for (KeyedItem* e = group; e < group_end && end - e > AHEAD; ++e) {
      __builtin_prefetch(&p->position_of[e[AHEAD].item]);
    }
    if (group_end - group == 1) {
      exchange(p, p->position_of[group->item]);
    } else {
      for (KeyedItem* e = group; e < group_end; ++e) {
        e->position = p->position_of[e->item];
      }
      std::sort(group, group_end, [](const KeyedItem& a, const KeyedItem& b) {
        return a.position < b.position;
      });
      for (KeyedItem* e = group; e < group_end; ++e) exchange(p, e->position);
    }
    group = group_end;
  }
}

// Sorts the items [begin, end) of a bucket too big for the cache by their
// distances where they lie, and places their groups: a group's items are
// read for the last time, so their positions are written over them, and
// they are placed in the order of those.
void place_large_bucket(const DistanceView& distances, Permutation* p,
                        uint32_t* begin, uint32_t* end) {
  std::sort(begin, end, [&distances](uint32_t a, uint32_t b) {
    return distances[a] < distances[b];
  });
  for (uint32_t* group = begin; group < end;) {
    const double d = distances[*group];
    uint32_t* group_end = group + 1;
    while (group_end < end && distances[*group_end] == d) ++group_end;
    for (uint32_t* i = group; i < group_end; ++i) *i = p->position_of[*i];
    std::sort(group, group_end);
    for (uint32_t* i = group; i < group_end; ++i) exchange(p, *i);
    group = group_end;
  }
}

// Positions are counted in 31 bits.
constexpr size_t MOST_ITEMS = size_t{1} << 31;

// The work space of the order, taken with malloc so that a heap that
// refuses it is an answer and not the end of the program.
struct Workspace {
  MallocArray<uint32_t> items;        // the items, bucket by bucket
  MallocArray<uint32_t> position_of;  // the inverse permutation
  MallocArray<uint32_t> start;        // where each bucket starts
  MallocArray<uint32_t> fill;         // and where it fills next
  MallocArray<KeyedItem> keyed;       // a bucket's items, keyed,
  MallocArray<KeyedItem> sorted;      // those sorted,
  MallocArray<uint32_t> sub_ends;     // and the ends of its sub-buckets
};

bool take_workspace(size_t count, Workspace* space) {
  const size_t n = std::max<size_t>(count, 1);
  const size_t buckets = bucket_count(count);
  const size_t cached = cached_items(count);
  space->items = malloc_array<uint32_t>(n);
  space->position_of = malloc_array<uint32_t>(n);
  space->start = malloc_array<uint32_t>(buckets + 1);
  space->fill = malloc_array<uint32_t>(buckets + 1);
  space->keyed = malloc_array<KeyedItem>(cached);
  space->sorted = malloc_array<KeyedItem>(cached);
  space->sub_ends = malloc_array<uint32_t>(cached + 1);
  if (!space->items || !space->position_of || !space->start || !space->fill ||
      !space->keyed || !space->sorted || !space->sub_ends) {
    return false;
  }
  advise_large_pages(space->items.get(), n * sizeof(uint32_t));
  advise_large_pages(space->position_of.get(), n * sizeof(uint32_t));
  return true;
}

}  // namespace

// The selection sort's order without its n(n+1)/2 comparisons. Within one
// distance the exchanges place the items in the order of the positions they
// hold when the first of them is placed: every item already placed is
// nearer and stands before them, and each exchange moves the displaced,
// farther item to the position just emptied, so the positions of the rest
// of the group do not change. Walking the groups in increasing distance (a
// bucket sort) while tracking which item holds which position therefore
// reproduces every exchange.
bool distance_order(const DistanceView& distances,
                    std::vector<uint32_t>* order) {
  order->clear();
  const size_t count = distances.size();
  Workspace space;
  if (count > MOST_ITEMS || !take_workspace(count, &space)) return false;
  try {
    reserve_large(order, count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const uint32_t n = static_cast<uint32_t>(count);
  order->resize(n);
  Permutation p = {order->data(), space.position_of.get(), 0};
  std::iota(order->begin(), order->end(), 0);
  std::iota(p.position_of, p.position_of + n, 0);

  const Buckets buckets = plan_buckets(distances, bucket_count(n));
  uint32_t* items = space.items.get();
  uint32_t* start = space.start.get();
  uint32_t* fill = space.fill.get();
  count_bucket_starts(distances, buckets, start);
  std::copy(start, start + buckets.count + 1, fill);
  distribute(distances, buckets, fill, items);
  const size_t cached = cached_items(n);
  for (size_t b = 0; b < buckets.count; ++b) {
    uint32_t* begin = items + start[b];
    uint32_t* end = items + start[b + 1];
    const size_t m = static_cast<size_t>(end - begin);
    if (m == 0) continue;
    if (m <= cached) {
      KeyedItem* keyed = space.keyed.get();
      KeyedItem* sorted = space.sorted.get();
      key_items(distances, begin, end, keyed);
      sort_bucket(keyed, keyed + m, sorted, space.sub_ends.get());
      place_groups(&p, sorted, sorted + m);
    } else {
      place_large_bucket(distances, &p, begin, end);
    }
  }
  return true;
}

bool distance_order(const std::vector<double>& distances,
                    std::vector<uint32_t>* order) {
  return distance_order(distance_view(distances), order);
}
