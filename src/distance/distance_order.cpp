#include "distance/distance_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "gazetteer/large_pages.h"

namespace {

// A distance's place in the sort: its single-precision key and its index,
// eight bytes, so that the radix passes move half what a (distance, index)
// pair would.
struct Entry {
  uint32_t key;
  uint32_t item;
};

// The bits of a distance rounded to single precision, as an unsigned number
// in the same order as the distances themselves (negative ones included).
// Rounding keeps the order (a nearer distance never gets a greater key) but
// may give close distances one key: those are sorted again by their exact
// distances afterwards.
uint32_t order_key(double distance) {
  // Adding zero makes -0 into +0, so that the two equal zeros share a key.
  float narrow = static_cast<float>(distance) + 0.0f;
  uint32_t bits;
  std::memcpy(&bits, &narrow, sizeof bits);
  return (bits >> 31) != 0 ? ~bits : bits | (uint32_t{1} << 31);
}

// The address of the k-th distance, to ask for it ahead of its use.
const unsigned char* distance_address(const DistanceView& distances, size_t k) {
  return distances.first + k * distances.stride;
}

// After the sort by key of the entries [begin, end): numbers their groups of
// equal distances in order, from `group` on, in place of the keys, so that a
// group's end is found without reading the distances again, and returns the
// next number. A run that shares a key is nearly always one distance; only
// where it is not is the run sorted by the exact distances.
uint32_t number_groups(const DistanceView& distances, Entry* begin, Entry* end,
                       uint32_t group) {
  auto nearer = [&distances](const Entry& a, const Entry& b) {
    return distances[a.item] < distances[b.item];
  };
  // The distances are read in the order of the sort, anywhere in memory:
  // each is asked for this many entries before it is needed.
  constexpr ptrdiff_t AHEAD = 16;
  for (Entry* run = begin; run < end;) {
    const uint32_t key = run->key;
    Entry* run_end = run + 1;
    while (run_end < end && run_end->key == key) ++run_end;
    if (run_end - run == 1) {
      run->key = group++;
      run = run_end;
      continue;
    }
    const double first = distances[run->item];
    bool one_distance = true;
    for (Entry* e = run + 1; e < run_end; ++e) {
      if (end - e > AHEAD) {
        __builtin_prefetch(distance_address(distances, e[AHEAD].item));
      }
      one_distance = one_distance && distances[e->item] == first;
    }
    if (one_distance) {
      for (Entry* e = run; e < run_end; ++e) e->key = group;
    } else {
      std::sort(run, run_end, nearer);
      double last = distances[run->item];
      for (Entry* e = run; e < run_end; ++e) {
        double d = distances[e->item];
        if (last < d) ++group;
        last = d;
        e->key = group;
      }
    }
    ++group;
    run = run_end;
  }
  return group;
}

// Lists shorter than this are sorted as one bucket, by comparison alone.
constexpr size_t BUCKETS_FROM = 4096;

// The buckets for `n` items: about sixteen items a bucket, from 256 up to
// 65,536 buckets, so that the buckets' table stays small beside a short
// list; one for a short list.
size_t bucket_count(size_t n) {
  if (n < BUCKETS_FROM) return 1;
  size_t buckets = 256;
  while (buckets < (size_t{1} << 16) && buckets * 16 < n) buckets *= 2;
  return buckets;
}

// The work space of the spread below, allocated before any of it is done.
void allocate_spread(size_t n, std::vector<Entry>* entries,
                     std::vector<uint32_t>* start) {
  reserve_large(entries, n);
  start->assign(bucket_count(n) + 1, 0);
}

// Spreads the items into `entries` (room reserved for them all) by
// distance: long lists into buckets by where their distance lies between the
// least and the greatest, straight from the distances, each with its
// single-precision key; short lists into one bucket, all with the same key,
// so that its sort is by the distances alone. Leaves in `start` (one more
// than the buckets, all 0) where each bucket starts, and the end. The
// buckets keep the order of the keys, since a greater key means a greater
// distance and the bucket grows with the distance; only the entries within
// a bucket are left to sort.
void spread_entries(const DistanceView& distances, std::vector<Entry>* entries,
                    std::vector<uint32_t>* start) {
  std::vector<Entry>& v = *entries;
  std::vector<uint32_t>& at = *start;
  const size_t n = distances.size();
  v.resize(n);
  const size_t buckets = at.size() - 1;
  if (buckets == 1) {
    for (size_t k = 0; k < n; ++k) v[k] = {0, static_cast<uint32_t>(k)};
    at[1] = static_cast<uint32_t>(n);
    return;
  }
  double least = distances[0];
  double greatest = least;
  for (size_t k = 1; k < n; ++k) {
    double d = distances[k];
    least = std::min(least, d);
    greatest = std::max(greatest, d);
  }
  const double range = greatest - least;
  // An infinite distance or none but one distance: a single bucket.
  const double scale = std::isfinite(range) && range > 0
                           ? static_cast<double>(buckets) / range
                           : 0;
  auto bucket_of = [&](double d) -> size_t {
    if (scale == 0) return 0;
    double b = (d - least) * scale;
    return b < static_cast<double>(buckets - 1) ? static_cast<size_t>(b)
                                                : buckets - 1;
  };
  // Counted one place on, summed into where each bucket starts, and moved
  // on as each bucket fills: at[b] then ends bucket b, and the starts are
  // shifted back into place.
  for (size_t k = 0; k < n; ++k) ++at[bucket_of(distances[k]) + 1];
  for (size_t b = 1; b <= buckets; ++b) at[b] += at[b - 1];
  for (size_t k = 0; k < n; ++k) {
    double d = distances[k];
    v[at[bucket_of(d)]++] = {order_key(d), static_cast<uint32_t>(k)};
  }
  for (size_t b = buckets; b > 0; --b) at[b] = at[b - 1];
  at[0] = 0;
}

// Sorts the bucket [begin, end) by key and numbers its groups from `group`
// on; returns the next number.
uint32_t sort_bucket(const DistanceView& distances, Entry* begin, Entry* end,
                     uint32_t group) {
  if (end - begin > 1) {
    std::sort(begin, end,
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
  }
  return number_groups(distances, begin, end, group);
}

// The exchanges replayed: which item holds which place, and the next place
// to fill. `item_at` becomes the order.
struct Exchanges {
  uint32_t* item_at = nullptr;
  uint32_t* place_of = nullptr;
  uint32_t next_place = 0;
};

void start_exchanges(Exchanges* x, uint32_t* item_at, uint32_t* place_of,
                     uint32_t n) {
  x->item_at = item_at;
  x->place_of = place_of;
  for (uint32_t k = 0; k < n; ++k) {
    item_at[k] = k;
    place_of[k] = k;
  }
}

// The exchange that fills the next place with the item at `from`.
void exchange(Exchanges* x, uint32_t from) {
  uint32_t placed = x->item_at[from];
  uint32_t displaced = x->item_at[x->next_place];
  x->item_at[x->next_place] = placed;
  x->place_of[placed] = x->next_place;
  x->item_at[from] = displaced;
  x->place_of[displaced] = from;
  ++x->next_place;
}

// Places the groups of the numbered entries [begin, end), nearest first,
// with no work space of its own: a group's entries take the places their
// items hold in place of their numbers, and are sorted by them.
void place_entries(Exchanges* x, Entry* begin, Entry* end) {
  for (Entry* group = begin; group < end;) {
    Entry* group_end = group + 1;
    while (group_end < end && group_end->key == group->key) ++group_end;
    if (group_end - group == 1) {
      // A distance of its own: its one exchange needs no sort of places.
      exchange(x, x->place_of[group->item]);
    } else {
      for (Entry* e = group; e < group_end; ++e) e->key = x->place_of[e->item];
      std::sort(group, group_end,
                [](const Entry& a, const Entry& b) { return a.key < b.key; });
      for (Entry* e = group; e < group_end; ++e) exchange(x, e->key);
    }
    group = group_end;
  }
}

// An item's index with the top bit set where a group of equal distances
// starts, so that the walk needs no group numbers.
constexpr uint32_t GROUP_START = uint32_t{1} << 31;

}  // namespace

// Within one distance the exchanges place the items in the order of the
// places they hold when the first of them is placed: every item already
// placed is nearer and stands before them, and each exchange moves the
// displaced, farther item to the place just emptied, so the places of the
// rest of the group do not change. Walking the groups in increasing distance
// while tracking which item holds which place reproduces every exchange.
bool distance_order(const DistanceView& distances,
                    std::vector<uint32_t>* order) {
  order->clear();
  if (distances.size() > GROUP_START) return false;
  try {
    const uint32_t n = static_cast<uint32_t>(distances.size());
    // The items by distance, nearest first, equal distances in any order,
    // a group's first one marked; the entries are freed before the walk's
    // two arrays are made.
    std::vector<uint32_t> by_distance;
    {
      std::vector<Entry> entries;
      std::vector<uint32_t> start;
      allocate_spread(n, &entries, &start);
      spread_entries(distances, &entries, &start);
      uint32_t group = 0;
      for (size_t b = 0; b + 1 < start.size(); ++b) {
        group = sort_bucket(distances, entries.data() + start[b],
                            entries.data() + start[b + 1], group);
      }
      reserve_large(&by_distance, n);
      for (uint32_t k = 0; k < n; ++k) {
        bool starts = k == 0 || entries[k].key != entries[k - 1].key;
        by_distance.push_back(entries[k].item | (starts ? GROUP_START : 0));
      }
    }
    std::vector<uint32_t> item_at;
    std::vector<uint32_t> place_of;
    reserve_large(&item_at, n);
    reserve_large(&place_of, n);
    item_at.resize(n);
    place_of.resize(n);
    Exchanges x;
    start_exchanges(&x, item_at.data(), place_of.data(), n);
    for (uint32_t start = 0; start < n;) {
      uint32_t end = start + 1;
      while (end < n && (by_distance[end] & GROUP_START) == 0) ++end;
      if (end - start == 1) {
        exchange(&x, x.place_of[by_distance[start] & ~GROUP_START]);
      } else {
        // The group's items are read for the last time: their places are
        // written over them, and they are placed in the order of those.
        for (uint32_t k = start; k < end; ++k) {
          by_distance[k] = x.place_of[by_distance[k] & ~GROUP_START];
        }
        std::sort(by_distance.begin() + start, by_distance.begin() + end);
        for (uint32_t k = start; k < end; ++k) exchange(&x, by_distance[k]);
      }
      start = end;
    }
    order->swap(item_at);
    return true;
  } catch (const std::bad_alloc&) {
    order->clear();
    return false;
  }
}

bool distance_order(const DistanceView& distances, std::vector<uint32_t>* order,
                    const OrderSettled& settled) {
  order->clear();
  if (distances.size() > GROUP_START) return false;
  const uint32_t n = static_cast<uint32_t>(distances.size());
  std::vector<Entry> entries;
  std::vector<uint32_t> start;
  std::vector<uint32_t> place_of;
  // Only the allocations come before the first call; the work starts after.
  try {
    reserve_large(order, n);
    reserve_large(&place_of, n);
    allocate_spread(n, &entries, &start);
  } catch (const std::bad_alloc&) {
    order->clear();
    return false;
  }
  settled(0);
  order->resize(n);
  place_of.resize(n);
  Exchanges x;
  start_exchanges(&x, order->data(), place_of.data(), n);
  spread_entries(distances, &entries, &start);
  // Settled places are told in steps of this many, not bucket by bucket.
  constexpr uint32_t STEP = 4096;
  uint32_t told = 0;
  uint32_t group = 0;
  for (size_t b = 0; b + 1 < start.size(); ++b) {
    Entry* begin = entries.data() + start[b];
    Entry* end = entries.data() + start[b + 1];
    group = sort_bucket(distances, begin, end, group);
    place_entries(&x, begin, end);
    if (x.next_place - told >= STEP) {
      told = x.next_place;
      settled(told);
    }
  }
  if (told < n) settled(n);
  return true;
}

bool distance_order(const std::vector<double>& distances,
                    std::vector<uint32_t>* order) {
  return distance_order(distance_view(distances), order);
}
