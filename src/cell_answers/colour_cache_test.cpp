/*
 * Checks that kept colours come back only for the records they were worked out from, and that a
 * stale, altered or unsuitable file is refused. The file tests share one path: make a key from
 * record bytes and a count, derive the file's path from it, write the colours, perhaps change the
 * file on disk, then read it back. Each works in a TempDir of its own, so no kept file passes from
 * one case to the next.
 */
#include "cell_answers/colour_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace {

const std::set<std::string> COUNTIES = {"AAA", "BBB", "CCC"};
// CCC has 7, the highest colour that fits the palette of 8 used below, so the round trip covers
// the upper bound.
const std::map<std::string, size_t> COLOURS = {
    {"AAA", 0}, {"BBB", 1}, {"CCC", 7}};

// The hash comes from the bytes and the count is set apart from it, so a test can change either
// one alone.
ColourCacheKey key_of(const std::string& records, long count) {
  ColourCacheKey key;
  add_to_colour_key(&key, records.data(), static_cast<long>(records.size()));
  key.records = count;
  return key;
}

TEST(ColourCache, ColoursKeptAreReadBackForTheSameRecords) {
  TempDir dir;
  ColourCacheKey key = key_of("records", 2);
  // Neither folder of this path exists yet, so the write has to make both.
  std::string path = colour_cache_path(dir.path + "/cache/velmoran", key);
  ASSERT_TRUE(write_colour_cache(path, key, COLOURS));
  std::map<std::string, size_t> read;
  ASSERT_TRUE(read_colour_cache(path, key, COUNTIES, 8, &read));
  EXPECT_EQ(read, COLOURS);
}

TEST(ColourCache, TheKeyFollowsEveryByteAndTheCount) {
  ColourCacheKey key = key_of("records", 2);
  EXPECT_NE(key_of("recordt", 2).hash, key.hash);
  EXPECT_NE(key_of("records!", 2).hash, key.hash);
  // The hash is the same whether the bytes come in one batch or several.
  ColourCacheKey batches;
  add_to_colour_key(&batches, "reco", 4);
  add_to_colour_key(&batches, "rds", 3);
  EXPECT_EQ(batches.hash, key.hash);
  EXPECT_NE(colour_cache_path("/c", key),
            colour_cache_path("/c", key_of("x", 2)));
  // The bytes and so the hash are equal here: only the count, 2 against 3, can make the paths
  // differ.
  EXPECT_NE(colour_cache_path("/c", key),
            colour_cache_path("/c", key_of("records", 3)));
}

// A file kept for other records, or damaged in any way, is never used.
TEST(ColourCache, AStaleOrDamagedFileIsNotUsed) {
  ColourCacheKey key = key_of("records", 2);
  struct Case {
    const char* what;
    // The file as written for `key`, changed.
    std::string (*change)(const std::string& whole);
    ColourCacheKey asked;
  };
  const Case cases[] = {
      {"other records", [](const std::string& w) { return w; },
       key_of("other", 2)},
      {"another count", [](const std::string& w) { return w; },
       key_of("records", 3)},
      {"cut short",
       [](const std::string& w) { return w.substr(0, w.size() / 2); }, key},
      {"empty", [](const std::string&) { return std::string(); }, key},
      {"a colour changed",
       [](const std::string& w) {
         std::string c = w;
         // The digit is the fifth character of the match, hence + 4. Colour 2 is still below the
         // palette of 8, so the range check alone would let this change through.
         c[c.find("BBB\t1") + 4] = '2';
         return c;
       },
       key},
      {"no check line",
       [](const std::string& w) { return w.substr(0, w.rfind("check ")); },
       key},
      {"a line added after the check",
       [](const std::string& w) { return w + "DDD\t1\n"; }, key},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The path is made from `key` even when the case asks for another, so the file is found and
    // its content must give the refusal.
    std::string path = colour_cache_path(dir.path, key);
    ASSERT_TRUE(write_colour_cache(path, key, COLOURS));
    write_file(path, c.change(read_file(path)));
    // Starts with an entry, to show that a failed read empties the map.
    std::map<std::string, size_t> read = {{"left", 1}};
    EXPECT_FALSE(read_colour_cache(path, c.asked, COUNTIES, 8, &read));
    EXPECT_TRUE(read.empty());
  }
}

// A whole file for the right records is still checked against the file's
// counties and the palette.
TEST(ColourCache, AWholeFileNamingWhatTheGazetteerHasNotIsNotUsed) {
  ColourCacheKey key = key_of("records", 2);
  struct Case {
    const char* what;
    std::map<std::string, size_t> kept;
  };
  const Case cases[] = {
      {"a county not in the gazetteer", {{"AAA", 0}, {"ZZZ", 1}}},
      {"a colour beyond the palette", {{"AAA", 0}, {"BBB", 8}}},
      {"a code with a tab", {{"AAA", 0}, {"B\tB", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string path = colour_cache_path(dir.path, key);
    // The write takes these colours as they are; it is the read that must refuse them.
    ASSERT_TRUE(write_colour_cache(path, key, c.kept));
    std::map<std::string, size_t> read;
    EXPECT_FALSE(read_colour_cache(path, key, COUNTIES, 8, &read));
    EXPECT_TRUE(read.empty());
  }
}

TEST(ColourCache, NoFileOrAFolderThatCannotBeMadeIsNoCache) {
  TempDir dir;
  ColourCacheKey key = key_of("records", 2);
  std::map<std::string, size_t> read;
  EXPECT_FALSE(read_colour_cache(colour_cache_path(dir.path, key), key,
                                 COUNTIES, 8, &read));
  // A plain file stands where the parent folder should be, so no folder can be made under it.
  write_file(dir.file("plain"), "not a folder");
  EXPECT_FALSE(write_colour_cache(
      colour_cache_path(dir.file("plain") + "/velmoran", key), key, COLOURS));
}

TEST(ColourCache, TheFolderComesFromTheCacheHomeThenTheHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* folder;
  };
  // An unset, empty or relative cache home falls through to the home; a relative home gives no
  // folder.
  const Case cases[] = {
      {"/x/cache", "/home/a", "/x/cache/velmoran"},
      {nullptr, "/home/a", "/home/a/.cache/velmoran"},
      {"", "/home/a", "/home/a/.cache/velmoran"},
      {"relative", "/home/a", "/home/a/.cache/velmoran"},
      {nullptr, "relative", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colour_cache_folder(c.xdg, c.home), c.folder)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
