// Parish lists: singly linked chains of heap-allocated Parish nodes, held by
// a pointer to the first node (null is the empty list), and the operations
// that every builder and consumer of such a list shares.
#pragma once

#include "gazetteer/parish.h"

using ParishList = Parish*;

// Takes `bytes` from the heap; an exhausted heap ends the program with
// "Cannot malloc.\n" on standard error and exit status 255.
void* allocate_or_exit(unsigned long bytes);

// Allocates one node; an exhausted heap ends the program with
// "Cannot malloc.\n" on standard error and exit status 255.
Parish* new_parish_node();

// Mode 1 fills `node` itself with `parish` and ends the list there; mode 0
// appends a new node holding `parish` after `node`.
void add_parish(Parish* node, const Parish& parish, int mode);

// Copies every data field of `src` into `dest`; `dest->next` stays.
void copy_parish(Parish* dest, const Parish& src);

// Exchanges the data fields of two nodes; the links stay where they are.
void swap_parishes(Parish* a, Parish* b);

// Gives every node from `head` to the tail back to the heap.
void free_parish_list(ParishList head);

int count_parishes(const Parish* head);

// A list under construction: the first parish fills the head node, every
// further one is appended at the tail, which is kept for constant-time
// appends.
struct ListBuilder {
  ParishList head = nullptr;
  Parish* tail = nullptr;
  int count = 0;
};

void append_parish(ListBuilder* builder, const Parish& parish);
