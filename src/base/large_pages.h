// Transparent huge pages for long lists (madvise MADV_HUGEPAGE): a list of a
// million parishes read in distance order touches its pages at random, and
// with 4 KB pages every touch can cost a TLB miss and every first touch a
// page fault. Huge pages cut both.
#pragma once

#include <cstddef>
#include <vector>

// Asks the kernel to back the whole huge pages inside [data, data + bytes)
// with huge pages when they are first touched. Only a hint: where the
// kernel will not, nothing changes.
void advise_large_pages(void* data, size_t bytes);

// Reserves room for `count` items in `list`, empty or not, with that hint
// given for the room before any of it is touched. May throw std::bad_alloc,
// as reserve does.
template <typename Item>
void reserve_large(std::vector<Item>* list, size_t count) {
  list->reserve(count);
  advise_large_pages(list->data(), list->capacity() * sizeof(Item));
}
