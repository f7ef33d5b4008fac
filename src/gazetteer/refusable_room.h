// Room for work that can be done without it: taken with malloc, so that a
// heap too small only means the slower way, whatever a program does when
// `new` fails.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>

struct FreeMemory {
  void operator()(void* memory) const { std::free(memory); }
};

// Uninitialised room for `count` items of a trivial type; empty when the
// heap refuses it.
template <typename T>
std::unique_ptr<T[], FreeMemory> room_for(size_t count) {
  return std::unique_ptr<T[], FreeMemory>(
      static_cast<T*>(std::malloc(count * sizeof(T))));
}

// The same, with every byte zero: a long stretch of it comes fresh from the
// kernel, whose pages are zero until they are first written.
template <typename T>
std::unique_ptr<T[], FreeMemory> zeroed_room_for(size_t count) {
  return std::unique_ptr<T[], FreeMemory>(
      static_cast<T*>(std::calloc(count, sizeof(T))));
}
