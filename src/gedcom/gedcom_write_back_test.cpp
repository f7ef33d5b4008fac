/*
 * Checks the write-back by reading a small tree, writing it with chosen positions and comparing
 * the bytes that come out. The broadest test runs over several encodings and line ends: it reads
 * the result again, then takes the added lines out and expects the original back. The others fix
 * single rules on short UTF-8 trees: where the lines go, how degrees are rounded and lettered,
 * which positions are refused, and how a file without a final line end is continued. The
 * `GedcomFile` handed to the write-back comes from reading the same bytes.
 */
#include "gedcom/gedcom_write_back.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "gedcom/gedcom_file.h"
#include "gedcom/gedcom_test_trees.h"

namespace {

// `text` (ASCII) in the units of `encoding`.
std::string encoded(const std::string& text, GedcomEncoding encoding) {
  // Widens byte by byte, which is right for ASCII only: one byte becomes one UTF-16 unit.
  std::u16string units(text.begin(), text.end());
  if (encoding == GedcomEncoding::utf16le) return utf16le(units);
  if (encoding == GedcomEncoding::utf16be) return utf16be(units);
  return text;
}

// `out` less every run of `lines` (in the file's units, each followed by
// `end`), and how many runs were taken out.
size_t remove_lines(std::string* out, const std::vector<std::string>& lines,
                    const std::string& end, GedcomEncoding encoding) {
  std::string run;
  for (const std::string& line : lines) run += encoded(line + end, encoding);
  size_t removed = 0;
  // The search resumes at the offset just erased, not past it, because the text that followed the
  // run has moved there and may begin with another run.
  for (size_t at = out->find(run); at != std::string::npos;
       at = out->find(run, at)) {
    out->erase(at, run.size());
    ++removed;
  }
  return removed;
}

// What the write-back writes to a stream.
std::string written_to_file(std::string_view original, const GedcomFile& file,
                            const GedcomPositionOf& position_of) {
  std::FILE* stream = std::tmpfile();
  write_gedcom_positions(original, file, position_of, stream);
  // The stream began empty, so its position after the write is the number of bytes written. It has
  // to be taken before the rewind, which is itself needed between writing and reading.
  std::string bytes(static_cast<size_t>(std::ftell(stream)), '\0');
  std::rewind(stream);
  size_t got = std::fread(bytes.data(), 1, bytes.size(), stream);
  std::fclose(stream);
  bytes.resize(got);
  return bytes;
}

GedcomPositionOf every_place(GedcomPosition position) {
  return [position](size_t) { return std::optional<GedcomPosition>(position); };
}

// Each charset and line end: the file written back is the file read with
// only the added lines more, and reads back with every place on the map.
TEST(GedcomWriteBack, OnlyTheAddedLinesDiffer) {
  struct Tree {
    const char* what;
    std::string bytes;
    const char* end;
  };
  // The encoding is not listed here but taken from what the reader finds, also for the UTF-16 tree
  // with no mark. The doubled at signs must come back doubled, since the write-back copies the
  // original bytes and not the reader's text.
  const Tree trees[] = {
      {"UTF-8, LF", family_tree(), "\n"},
      {"UTF-8, CR LF", with_line_end(family_tree(), "\r\n"), "\r\n"},
      {"UTF-8, CR", with_line_end(family_tree(), "\r"), "\r"},
      {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + family_tree(), "\n"},
      {"UTF-8, accented", accented_tree_utf8("UTF-8"), "\r\n"},
      {"ANSI", accented_tree_ansi(), "\r\n"},
      {"ANSEL", accented_tree_ansel(), "\r\n"},
      {"UTF-16, little-endian", utf16le(u"\uFEFF" + accented_tree_utf16()),
       "\r\n"},
      {"UTF-16, big-endian", utf16be(u"\uFEFF" + accented_tree_utf16()),
       "\r\n"},
      {"UTF-16 with no byte-order mark", utf16le(accented_tree_utf16()),
       "\r\n"},
      {"doubled at signs",
       "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 BIRT\n2 DATE @#DJULIAN@ 1700\n"
       "2 PLAC Smith@@s Farm, Bath\n3 NOTE @@home\n0 TRLR\n",
       "\n"},
  };
  // The events' PLAC lines are at level 2 in these trees, so MAP comes at 3 and its values at 4.
  // The position given below, 51.34524 and -2.31556, rounds to these four decimals.
  const std::vector<std::string> added = {"3 MAP", "4 LATI N51.3452",
                                          "4 LONG W2.3156"};
  for (const Tree& tree : trees) {
    SCOPED_TRACE(tree.what);
    GedcomRead read = read_gedcom(tree.bytes);
    ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
    // Places without a MAP are the ones the write-back may add to, so this count must match both
    // `write.added` and the runs removed at the end.
    size_t without_map = 0;
    for (const GedcomPlace& place : read.file.places) {
      without_map += place.map_line == 0 ? 1 : 0;
    }
    std::string out;
    GedcomWrite write = write_gedcom_positions(
        tree.bytes, read.file, every_place({51.34524, -2.31556}), &out);
    ASSERT_EQ(write.status, GedcomStatus::ok) << write.message;
    EXPECT_EQ(write.added, without_map);
    EXPECT_EQ(written_to_file(tree.bytes, read.file,
                              every_place({51.34524, -2.31556})),
              out);

    GedcomRead again = read_gedcom(out);
    ASSERT_EQ(again.status, GedcomStatus::ok) << again.message;
    EXPECT_EQ(again.file.encoding, read.file.encoding);
    // Stops the test on a mismatch, as the loop below indexes both lists with the same `i`.
    ASSERT_EQ(again.file.places.size(), read.file.places.size());
    for (size_t i = 0; i < read.file.places.size(); ++i) {
      const GedcomPlace& before = read.file.places[i];
      const GedcomPlace& after = again.file.places[i];
      EXPECT_EQ(after.text, before.text);
      EXPECT_EQ(after.date, before.date);
      EXPECT_TRUE(after.has_map);
      // A place that got its lines here reads back as the rounded position; one that had a MAP
      // must keep its own values, not the position offered for every place.
      if (before.map_line == 0) {
        EXPECT_DOUBLE_EQ(after.latitude, 51.3452);
        EXPECT_DOUBLE_EQ(after.longitude, -2.3156);
      } else {
        EXPECT_DOUBLE_EQ(after.latitude, before.latitude);
        EXPECT_DOUBLE_EQ(after.longitude, before.longitude);
      }
    }

    // This changes `out`, so it comes after the second reading and the comparison with the
    // stream's bytes.
    EXPECT_EQ(remove_lines(&out, added, tree.end, read.file.encoding),
              without_map);
    EXPECT_EQ(out, tree.bytes);
  }
}

TEST(GedcomWriteBack, TheLinesGoAfterThePlacesOwnLines) {
  // The second place is given none; the third has its MAP already.
  std::string tree =
      "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Wells\n3 CONC , Somerset\n"
      "3 NOTE n\n4 CONT m\n2 DATE 1800\n1 DEAT\n2 PLAC Frome\n1 BURI\n"
      "2 PLAC Bath\n3 MAP\n0 TRLR\n";
  GedcomRead read = read_gedcom(tree);
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  std::string out;
  GedcomWrite write = write_gedcom_positions(
      tree, read.file,
      [](size_t index) {
        // Index 1 is Frome. Bath's MAP has no LATI or LONG, yet the line alone is enough to keep a
        // second one from being added, so only Wells counts.
        return index == 1 ? std::nullopt
                          : std::optional<GedcomPosition>({-33.86786, 0.00001});
      },
      &out);
  EXPECT_EQ(write.added, 1u);
  EXPECT_EQ(out,
            "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Wells\n3 CONC , Somerset\n"
            "3 NOTE n\n4 CONT m\n3 MAP\n4 LATI S33.8679\n4 LONG E0.0000\n"
            "2 DATE 1800\n1 DEAT\n2 PLAC Frome\n1 BURI\n2 PLAC Bath\n3 MAP\n"
            "0 TRLR\n");
}

TEST(GedcomWriteBack, DegreesAreWrittenWithTheirHemisphere) {
  struct Degrees {
    double latitude;
    double longitude;
    const char* lati;
    const char* lon;
  };
  // The letter follows the rounded value: -0.00001 becomes 0.0000 and takes N, not S. The last
  // case shows that the limits of 90 and 180 are themselves accepted and padded to four decimals.
  const Degrees cases[] = {
      {51.34524, -2.31556, "N51.3452", "W2.3156"},
      {-33.86786, 151.20732, "S33.8679", "E151.2073"},
      {-0.00001, -0.00004, "N0.0000", "E0.0000"},
      {90, -180, "N90.0000", "W180.0000"},
  };
  for (const Degrees& degrees : cases) {
    SCOPED_TRACE(degrees.lati);
    std::string tree = "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Bath\n0 TRLR\n";
    GedcomRead read = read_gedcom(tree);
    std::string out;
    write_gedcom_positions(tree, read.file,
                           every_place({degrees.latitude, degrees.longitude}),
                           &out);
    EXPECT_EQ(out, std::string("0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Bath\n"
                               "3 MAP\n4 LATI ") +
                       degrees.lati + "\n4 LONG " + degrees.lon + "\n0 TRLR\n");
  }
}

TEST(GedcomWriteBack, APositionOffTheGlobeIsNotWritten) {
  std::string tree = "0 HEAD\n0 @I1@ INDI\n1 BIRT\n2 PLAC Bath\n0 TRLR\n";
  GedcomRead read = read_gedcom(tree);
  // One value past each limit, and a NaN, which needs its own check because comparing it with a
  // limit is false. Refusing a position is no error: nothing is added and the file comes out
  // unchanged.
  for (GedcomPosition position :
       {GedcomPosition{91, 0}, GedcomPosition{0, -181},
        GedcomPosition{std::numeric_limits<double>::quiet_NaN(), 0}}) {
    std::string out;
    GedcomWrite write =
        write_gedcom_positions(tree, read.file, every_place(position), &out);
    EXPECT_EQ(write.added, 0u);
    EXPECT_EQ(out, tree);
  }
}

// With no line end to copy, the file's CR LF goes before each added line instead of after it, so
// the result again ends without one.
TEST(GedcomWriteBack, ALastLineWithNoLineEndGetsTheFilesOwn) {
  std::string tree = "0 HEAD\r\n0 @I1@ INDI\r\n1 BIRT\r\n2 PLAC Bath";
  GedcomRead read = read_gedcom(tree);
  ASSERT_EQ(read.status, GedcomStatus::ok) << read.message;
  std::string out;
  write_gedcom_positions(tree, read.file, every_place({51.3811, -2.359}), &out);
  EXPECT_EQ(out, tree + "\r\n3 MAP\r\n4 LATI N51.3811\r\n4 LONG W2.3590");
}

}  // namespace
