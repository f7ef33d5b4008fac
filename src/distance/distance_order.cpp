#include "distance/distance_order.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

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

// After the sort by key: sorts each run that shares a key by the exact
// distances and then numbers the groups of equal distances from 0 in their
// order, in place of the keys, so that a group's end is found without
// reading the distances again.
void number_groups(const DistanceView& distances, std::vector<Entry>* entries) {
  std::vector<Entry>& v = *entries;
  auto nearer = [&distances](const Entry& a, const Entry& b) {
    return distances[a.item] < distances[b.item];
  };
  uint32_t group = 0;
  for (size_t run = 0; run < v.size();) {
    const uint32_t key = v[run].key;
    size_t end = run + 1;
    while (end < v.size() && v[end].key == key) ++end;
    if (end - run == 1) {
      v[run].key = group++;
    } else {
      std::sort(v.begin() + static_cast<std::ptrdiff_t>(run),
                v.begin() + static_cast<std::ptrdiff_t>(end), nearer);
      double last = distances[v[run].item];
      for (size_t k = run; k < end; ++k) {
        double d = distances[v[k].item];
        if (last < d) ++group;
        last = d;
        v[k].key = group;
      }
      ++group;
    }
    run = end;
  }
}

// The items by distance, nearest first, each with the number of its group
// of equal distances as its key. Long lists are spread into buckets by
// where their distance lies between the least and the greatest, straight
// from the distances, and each bucket is sorted by the single-precision
// keys: the only work space besides the entries is the buckets' table. The
// buckets keep the order of the keys, since a greater key means a greater
// distance and the bucket grows with the distance. Short lists are sorted
// by comparison alone.
void sort_entries(const DistanceView& distances, std::vector<Entry>* entries) {
  std::vector<Entry>& v = *entries;
  const size_t n = distances.size();
  v.resize(n);
  constexpr size_t BUCKETS_FROM = 4096;
  if (n < BUCKETS_FROM) {
    // One key for all: the sort of the one run is by the distances alone.
    for (size_t k = 0; k < n; ++k) v[k] = {0, static_cast<uint32_t>(k)};
    number_groups(distances, &v);
    return;
  }
  double least = distances[0];
  double greatest = least;
  for (size_t k = 1; k < n; ++k) {
    double d = distances[k];
    least = std::min(least, d);
    greatest = std::max(greatest, d);
  }
  constexpr size_t BUCKETS = size_t{1} << 16;
  const double range = greatest - least;
  // An infinite distance or none but one distance: a single bucket.
  const double scale = std::isfinite(range) && range > 0
                           ? static_cast<double>(BUCKETS) / range
                           : 0;
  auto bucket_of = [&](double d) -> size_t {
    if (scale == 0) return 0;
    double b = (d - least) * scale;
    return b < static_cast<double>(BUCKETS - 1) ? static_cast<size_t>(b)
                                                : BUCKETS - 1;
  };
  std::vector<uint32_t> start(BUCKETS + 1);
  for (size_t k = 0; k < n; ++k) ++start[bucket_of(distances[k]) + 1];
  for (size_t b = 1; b <= BUCKETS; ++b) start[b] += start[b - 1];
  {
    std::vector<uint32_t> next(start.begin(), start.end() - 1);
    for (size_t k = 0; k < n; ++k) {
      double d = distances[k];
      v[next[bucket_of(d)]++] = {order_key(d), static_cast<uint32_t>(k)};
    }
  }
  auto by_key = [](const Entry& a, const Entry& b) { return a.key < b.key; };
  for (size_t b = 0; b < BUCKETS; ++b) {
    if (start[b + 1] - start[b] > 1) {
      std::sort(v.begin() + static_cast<std::ptrdiff_t>(start[b]),
                v.begin() + static_cast<std::ptrdiff_t>(start[b + 1]), by_key);
    }
  }
  number_groups(distances, &v);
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
    std::vector<uint32_t> by_distance(n);
    {
      std::vector<Entry> entries;
      sort_entries(distances, &entries);
      for (uint32_t k = 0; k < n; ++k) {
        bool starts = k == 0 || entries[k].key != entries[k - 1].key;
        by_distance[k] = entries[k].item | (starts ? GROUP_START : 0);
      }
    }
    std::vector<uint32_t> item_at(n);
    std::vector<uint32_t> place_of(n);
    for (uint32_t k = 0; k < n; ++k) {
      item_at[k] = k;
      place_of[k] = k;
    }
    std::vector<uint32_t> group_places;
    uint32_t next_place = 0;
    for (uint32_t start = 0; start < n;) {
      uint32_t end = start + 1;
      while (end < n && (by_distance[end] & GROUP_START) == 0) ++end;
      auto exchange = [&](uint32_t from) {
        uint32_t placed = item_at[from];
        uint32_t displaced = item_at[next_place];
        item_at[next_place] = placed;
        place_of[placed] = next_place;
        item_at[from] = displaced;
        place_of[displaced] = from;
        ++next_place;
      };
      if (end - start == 1) {
        // A distance of its own: its one exchange needs no list of places.
        exchange(place_of[by_distance[start] & ~GROUP_START]);
      } else {
        group_places.clear();
        for (uint32_t k = start; k < end; ++k) {
          group_places.push_back(place_of[by_distance[k] & ~GROUP_START]);
        }
        std::sort(group_places.begin(), group_places.end());
        for (uint32_t from : group_places) exchange(from);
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

bool distance_order(const std::vector<double>& distances,
                    std::vector<uint32_t>* order) {
  return distance_order(
      DistanceView{
          .first = reinterpret_cast<const unsigned char*>(distances.data()),
          .count = distances.size()},
      order);
}
