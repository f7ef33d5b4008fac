/*
 * Stores the colour number of each county in a text file and reads it back. The caller builds a
 * key from its data with add_to_colour_key; the key then goes into both the file's name and its
 * second line. Writing adds a closing hash line, and reading recomputes that line and the head
 * before it accepts an entry. A file that fails a test counts as no cache: the reader returns
 * false and hands over no colours.
 */
#include "cell_answers/colour_cache.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>

#include "files/file_input.h"
#include "files/whole_file.h"

namespace {

constexpr uint64_t FNV_PRIME = 1099511628211ull;
// The format, and the way the colours are worked out: a build that colours
// the county graph otherwise (another disc, palette or search) must change
// the number, so that it never reads the colours of an older one.
const char* const FIRST_LINE = "velmoran county colours 1\n";

// The hash is padded to 16 digits, so equal keys give equal bytes and the reader can compare the
// line as text.
std::string key_line(const ColourCacheKey& key) {
  char line[64];
  std::snprintf(line, sizeof line, "key %016" PRIx64 " %ld\n", key.hash,
                key.records);
  return line;
}

// The body of a cache file, ended by a line with the hash of all before it,
// so that a file cut short or changed in any byte is told from a whole one.
std::string body_of(const ColourCacheKey& key,
                    const std::map<std::string, size_t>& colours) {
  // The map's order makes the same colours give the same bytes. A county's name must hold no tab
  // or newline, as the reader splits on them.
  std::string body = FIRST_LINE + key_line(key);
  for (const auto& [county, colour] : colours) {
    body += county + "\t" + std::to_string(colour) + "\n";
  }
  return body;
}

std::string check_line(const std::string& body) {
  ColourCacheKey sum;
  add_to_colour_key(&sum, body.data(), static_cast<long>(body.size()));
  char line[32];
  std::snprintf(line, sizeof line, "check %016" PRIx64 "\n", sum.hash);
  return line;
}

bool make_folder(const std::string& path) {
  return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

}  // namespace

// Carries on from the hash already in the key, so data may be fed in pieces: "ab" then "c" gives
// the same as "abc". `records` is left to the caller.
void add_to_colour_key(ColourCacheKey* key, const char* bytes, long length) {
  uint64_t hash = key->hash;
  for (long i = 0; i < length; ++i) {
    // Without the cast a byte above 127 would be sign-extended where char is signed, and the hash
    // would differ between platforms.
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * FNV_PRIME;
  }
  key->hash = hash;
}

std::string colour_cache_path(const std::string& folder,
                              const ColourCacheKey& key) {
  char name[64];
  std::snprintf(name, sizeof name, "/county-colours-%016" PRIx64 "-%ld",
                key.hash, key.records);
  return folder + name;
}

bool read_colour_cache(const std::string& path, const ColourCacheKey& key,
                       const std::set<std::string>& counties, size_t palette,
                       std::map<std::string, size_t>* colours) {
  // Cleared first, so that each failure below leaves the map empty.
  colours->clear();
  FileInput input;
  if (!read_whole_file(path, &input)) return false;
  const std::string& text = input.content;
  // The last match is the one wanted, since a county's name could itself contain "check ".
  size_t check_at = text.rfind("check ");
  if (check_at == std::string::npos) return false;
  std::string body = text.substr(0, check_at);
  // Compares up to the end of the file, so extra bytes after the check line are refused too.
  if (text.compare(check_at, std::string::npos, check_line(body)) != 0) {
    return false;
  }
  std::string head = FIRST_LINE + key_line(key);
  if (body.compare(0, head.size(), head) != 0) return false;
  std::map<std::string, size_t> read;
  size_t at = head.size();
  while (at < body.size()) {
    size_t end = body.find('\n', at);
    size_t tab = body.find('\t', at);
    // A tab beyond `end` belongs to a later line, so this one has none.
    if (end == std::string::npos || tab == std::string::npos || tab > end) {
      return false;
    }
    std::string county = body.substr(at, tab - at);
    std::string number = body.substr(tab + 1, end - tab - 1);
    // Three digits at most keep the number under 1000, so std::stoul cannot throw.
    if (number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string::npos) {
      return false;
    }
    size_t colour = std::stoul(number);
    // With a palette of 4, colours 0 to 3 pass. An unknown county or one listed twice refuses the
    // whole file.
    if (colour >= palette || !counties.count(county) ||
        !read.emplace(county, colour).second) {
      return false;
    }
    at = end + 1;
  }
  *colours = std::move(read);
  return true;
}

bool write_colour_cache(const std::string& path, const ColourCacheKey& key,
                        const std::map<std::string, size_t>& colours) {
  size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    std::string folder = path.substr(0, slash);
    size_t parent = folder.rfind('/');
    if (parent != std::string::npos && parent > 0) {
      // The result is ignored: if the parent is really absent, making the folder itself fails
      // next. No more than these two levels are created.
      make_folder(folder.substr(0, parent));
    }
    if (!make_folder(folder)) return false;
  }
  std::string body = body_of(key, colours);
  std::string error;
  return replace_file(path, body + check_line(body), &error);
}

// Relative and empty paths are passed over, so the cache never depends on the working directory.
// An empty result means there is no place for it.
std::string colour_cache_folder(const char* xdg_cache_home, const char* home) {
  if (xdg_cache_home && xdg_cache_home[0] == '/') {
    return std::string(xdg_cache_home) + "/velmoran";
  }
  if (home && home[0] == '/') return std::string(home) + "/.cache/velmoran";
  return "";
}
