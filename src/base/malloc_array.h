// Arrays taken with malloc for work that has another way without them: a
// heap too small gives an empty array to fall back from, whatever a program
// does when `new` fails (its new-handler may end it).
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

struct FreeWithFree {
  void operator()(void* memory) const { std::free(memory); }
};

template <typename T>
using MallocArray = std::unique_ptr<T[], FreeWithFree>;

// Uninitialised room for `count` items of a trivial type; empty when the
// heap refuses it.
template <typename T>
MallocArray<T> malloc_array(size_t count) {
  return MallocArray<T>(static_cast<T*>(std::malloc(count * sizeof(T))));
}
