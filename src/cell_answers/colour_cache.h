// The colours of a gazetteer's counties kept between runs in a small file,
// keyed by the gazetteer's records, so that a map need not colour the whole
// file's county graph again. A file that does not match, or is damaged, is
// never used: the colours are then worked out afresh.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

// What the kept colours were worked out from: a 64-bit FNV-1a hash of the
// records' bytes, in file order, and their number.
struct ColourCacheKey {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a's offset basis
  long records = 0;
};

// Adds `length` bytes of whole records to the key.
void add_to_colour_key(ColourCacheKey* key, const char* bytes, long length);

// The file in `folder` that keeps the colours for `key`.
std::string colour_cache_path(const std::string& folder,
                              const ColourCacheKey& key);

// The colours kept at `path`, when the file is whole, was written for `key`,
// and names only counties of `counties` with colours below `palette`.
// False, with `colours` empty, for anything else (no file, another key, a
// damaged or cut file).
bool read_colour_cache(const std::string& path, const ColourCacheKey& key,
                       const std::set<std::string>& counties, size_t palette,
                       std::map<std::string, size_t>* colours);

// Keeps `colours` for `key` at `path`, making the folder (and its parent)
// when missing; the file appears whole or not at all. False when it cannot
// be written, which costs only the time to work them out again.
bool write_colour_cache(const std::string& path, const ColourCacheKey& key,
                        const std::map<std::string, size_t>& colours);

// The folder for the tool's cache files: $XDG_CACHE_HOME/velmoran, else
// $HOME/.cache/velmoran (only absolute ones are taken), else none (empty).
// Arguments are the two variables' values, null where unset.
std::string colour_cache_folder(const char* xdg_cache_home, const char* home);
