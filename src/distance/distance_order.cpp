#include "distance/distance_order.h"

#include <algorithm>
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
void number_groups(const std::vector<double>& distances,
                   std::vector<Entry>* entries) {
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

// Sorts by distance: long lists by a radix sort of the single-precision
// keys, eleven bits a pass (tables that stay in the cache), skipping a pass
// where every key has the same digit, and then the runs that share a key
// by their exact distances; short ones by comparison, where the radix
// sort's tables would cost more than they save. Either way each entry ends
// with its group's number as its key.
void sort_entries(const std::vector<double>& distances,
                  std::vector<Entry>* entries) {
  std::vector<Entry>& v = *entries;
  constexpr size_t RADIX_FROM = 4096;
  if (v.size() < RADIX_FROM) {
    // One key for all: the sort of the one run is by the distances alone.
    for (Entry& e : v) e.key = 0;
    number_groups(distances, &v);
    return;
  }
  constexpr int DIGIT_BITS = 11;
  constexpr uint32_t DIGITS = uint32_t{1} << DIGIT_BITS;
  std::vector<Entry> moved(v.size());
  std::vector<size_t> start(DIGITS + 1);
  for (int shift = 0; shift < 32; shift += DIGIT_BITS) {
    std::fill(start.begin(), start.end(), 0);
    for (const Entry& e : v) ++start[((e.key >> shift) & (DIGITS - 1)) + 1];
    bool one_digit = false;
    for (size_t d = 1; d <= DIGITS; ++d) {
      if (start[d] == v.size()) one_digit = true;
      start[d] += start[d - 1];
    }
    if (one_digit) continue;
    for (const Entry& e : v) {
      moved[start[(e.key >> shift) & (DIGITS - 1)]++] = e;
    }
    v.swap(moved);
  }
  number_groups(distances, &v);
}

}  // namespace

// Within one distance the exchanges place the items in the order of the
// places they hold when the first of them is placed: every item already
// placed is nearer and stands before them, and each exchange moves the
// displaced, farther item to the place just emptied, so the places of the
// rest of the group do not change. Walking the groups in increasing distance
// while tracking which item holds which place reproduces every exchange.
bool distance_order(const std::vector<double>& distances,
                    std::vector<uint32_t>* order) {
  order->clear();
  if (distances.size() > UINT32_MAX) return false;
  try {
    const uint32_t n = static_cast<uint32_t>(distances.size());
    // The items by distance, nearest first, equal distances in any order,
    // each with the number of its group of equal distances.
    std::vector<Entry> by_distance(n);
    for (uint32_t k = 0; k < n; ++k) {
      by_distance[k] = {order_key(distances[k]), k};
    }
    sort_entries(distances, &by_distance);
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
      while (end < n && by_distance[end].key == by_distance[start].key) {
        ++end;
      }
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
        exchange(place_of[by_distance[start].item]);
      } else {
        group_places.clear();
        for (uint32_t k = start; k < end; ++k) {
          group_places.push_back(place_of[by_distance[k].item]);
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
