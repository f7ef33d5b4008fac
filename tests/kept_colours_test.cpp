// The county colours that the tool keeps between runs: the same colours as
// worked out afresh, a damaged file passed over, and no cache at all where
// no folder can be written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cells/parish_cells.h"
#include "harness.h"
#include "svg_document.h"

namespace {

const std::string SAMPLE =
    std::string(VELMORAN_SOURCE_DIR) + "/data/parish.dat";

// The fill of every county area on the 30-mile map round Bath, drawn with
// the environment `env`; the run must draw areas and warn of nothing.
std::map<std::string, std::string> fills_with(
    const std::vector<std::string>& env) {
  TempDir dir;
  RunSetup setup;
  setup.program = VELMORAN_TOOL_BIN;
  setup.args = {"near", "--file", SAMPLE, "BATH", "30", "--format", "svg"};
  setup.env = env;
  RunResult r = run_program(dir.path, "", setup);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  SvgDocument map = read_svg(r.out);
  EXPECT_TRUE(map.well_formed) << map.error;
  std::map<std::string, std::string> fills;
  for (const SvgElement* area : map.of_class("county-area")) {
    fills[area->attributes.at("data-county")] = area->attributes.at("fill");
  }
  EXPECT_GT(fills.size(), 3u);
  return fills;
}

TEST(KeptColours, AKeptOrDamagedCacheGivesTheColoursWorkedOutAfresh) {
  if (!cells_available()) GTEST_SKIP() << BUILT_WITHOUT_GEOS;
  TempDir home;
  // No folder can be made under a plain file: nothing is kept.
  write_file(home.file("plain"), "x");
  const std::map<std::string, std::string> fresh = fills_with(
      {"XDG_CACHE_HOME=" + home.file("plain"), "HOME=" + home.file("plain")});
  EXPECT_EQ(files_in(home.path), std::vector<std::string>{"plain"});

  std::string cache = home.file("cache");
  EXPECT_EQ(fills_with({"XDG_CACHE_HOME=" + cache}), fresh);
  std::vector<std::string> kept = files_in(cache + "/velmoran");
  ASSERT_EQ(kept.size(), 1u);
  std::string path = cache + "/velmoran/" + kept[0];
  EXPECT_EQ(fills_with({"XDG_CACHE_HOME=" + cache}), fresh);

  // Every colour moved on by one, the file otherwise as it was: its check
  // no longer matches, so it is not used, and is written anew.
  std::string text = read_file(path);
  std::string damaged = text;
  for (size_t at = damaged.find('\t'); at != std::string::npos;
       at = damaged.find('\t', at + 1)) {
    char& digit = damaged[at + 1];
    digit = static_cast<char>('0' + (digit - '0' + 1) % 8);
  }
  write_file(path, damaged);
  EXPECT_EQ(fills_with({"XDG_CACHE_HOME=" + cache}), fresh);
  EXPECT_EQ(read_file(path), text);

  // Without the cache home, the home's .cache folder is used.
  EXPECT_EQ(fills_with({"XDG_CACHE_HOME=", "HOME=" + home.path}), fresh);
  EXPECT_EQ(files_in(home.path + "/.cache/velmoran"), kept);
}

}  // namespace
