// Memory for the long lists of a whole-country answer: a list of a million
// parishes read in distance order touches its pages at random, and with the
// kernel's small pages every touch can cost a page-table walk and every first
// touch a page fault. Asking for large pages cuts both.
#pragma once

#include <cstddef>
#include <vector>

// Asks the kernel to back the whole large pages inside [data, data + bytes)
// with large pages when they are first touched. Only a hint: where the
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
