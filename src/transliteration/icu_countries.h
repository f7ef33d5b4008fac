// The country names function of the ICU module (velmoran-icu.so), looked up
// by name when it is loaded: C linkage, so that its name is plain.
#pragma once

#include <cstddef>

extern "C" {
// Writes the English name of every ISO 3166 country into `out`, in UTF-8,
// each followed by a line feed, and their length into `*out_length`.
// Returns 0, or 1 when `out_size` is too small (then `*out_length` is what
// is needed), 2 when ICU fails.
int velmoran_country_names(char* out, size_t out_size, size_t* out_length);
}

using CountryNamesFunction = int (*)(char*, size_t, size_t*);
