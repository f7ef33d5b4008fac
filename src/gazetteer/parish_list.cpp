/*
 * Builds, copies, swaps and frees chains of parishes allocated with malloc. append_parish fills
 * the first node through mode 1 of add_parish, then links each later one behind the tail through
 * mode 0. Contents move through copy_parish, which leaves links alone. Swaps share one static
 * temporary, so two must not run at the same time.
 */
#include "gazetteer/parish_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The temporary of swap_parishes; holds the contents of the last swap.
Parish swap_temporary;

}  // namespace

void* allocate_or_exit(unsigned long bytes) {
  // malloc(0) may return null, which would pass for an exhausted heap.
  void* block = std::malloc(bytes > 0 ? bytes : 1);
  if (block == nullptr) {
    std::fputs("Cannot malloc.\n", stderr);
    std::exit(-1);
  }
  return block;
}

Parish* new_parish_node() {
  // malloc runs no constructor: until copy_parish fills the node, only its link is set.
  Parish* node = static_cast<Parish*>(allocate_or_exit(sizeof(Parish)));
  node->next = nullptr;
  return node;
}

void copy_parish(Parish* dest, const Parish& src) {
  std::memcpy(dest->name, src.name, sizeof dest->name);
  std::memcpy(dest->county, src.county, sizeof dest->county);
  std::memcpy(dest->county2, src.county2, sizeof dest->county2);
  std::memcpy(dest->map_ref, src.map_ref, sizeof dest->map_ref);
  dest->grid_x = src.grid_x;
  dest->grid_y = src.grid_y;
  dest->grid_known = src.grid_known;
}

void add_parish(Parish* node, const Parish& parish, int mode) {
  if (mode == 1) {
    copy_parish(node, parish);
    node->next = nullptr;
    return;
  }
  Parish* added = new_parish_node();
  copy_parish(added, parish);
  added->next = nullptr;
  // Overwrites the old link, so `node` must be the last one or the nodes behind it are lost.
  node->next = added;
}

void swap_parishes(Parish* a, Parish* b) {
  copy_parish(&swap_temporary, *a);
  copy_parish(a, *b);
  copy_parish(b, swap_temporary);
}

void free_parish_list(ParishList head) {
  while (head != nullptr) {
    // Read before the free, since the node's memory is gone afterwards.
    Parish* next = head->next;
    std::free(head);
    head = next;
  }
}

int count_parishes(const Parish* head) {
  int n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

void append_parish(ListBuilder* builder, const Parish& parish) {
  if (builder->count == 0) {
    builder->head = new_parish_node();
    add_parish(builder->head, parish, 1);
    builder->tail = builder->head;
  } else {
    add_parish(builder->tail, parish, 0);
    builder->tail = builder->tail->next;
  }
  ++builder->count;
}
