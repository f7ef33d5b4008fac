// Finding a query in raw bytes: the first pass of the substring search,
// which looks at whole batches of the gazetteer before any record is decoded.
#pragma once

#include <cstddef>

// The first place in `text` (of `size` bytes) where the `n` bytes of `query`
// occur, or null. Bytes are compared as they are; NUL is a byte like any
// other. An empty query is found at the start.
const char* find_bytes(const char* text, size_t size, const char* query,
                       size_t n);
