// What the fuzz targets assert: a property that fails aborts, which
// libFuzzer reports as a finding with the input that broke it.
#pragma once

#include <cstdlib>

inline void expect(bool holds) {
  if (!holds) std::abort();
}
