#include "base/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

void advise_large_pages(void* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t LARGE_PAGE = uintptr_t{1} << 21;
  const uintptr_t start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t first = (start + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
  const uintptr_t end = (start + bytes) & ~(LARGE_PAGE - 1);
  if (data == nullptr || end <= first) return;
  // A refusal (no such pages here, or a kernel without them) leaves the
  // memory as it was, which is all the caller needs.
  (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}
