// A family tree in GEDCOM (5.5, 5.5.1 or 7.0) read for its places: every
// PLAC under an event of an individual or a family, with what the header
// says of the file (version, character set, the order of a place's parts).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The longest line read, in bytes without its line end (in UTF-8 for a
// UTF-16 file): longer ones are refused, not cut.
constexpr size_t GEDCOM_MAX_LINE = 1000000;
// The deepest level a line may have.
constexpr int GEDCOM_MAX_LEVEL = 99;

// How a read or a write-back ended.
enum class GedcomStatus {
  ok,
  empty,            // no bytes, or only line ends and spaces
  not_gedcom,       // the first record is not HEAD
  bad_line,         // a line that is not "level [@XREF@] TAG [value]"
  bad_level,        // deeper than its parent plus one, or CONC/CONT at 0
  too_deep,         // a level above GEDCOM_MAX_LEVEL
  line_too_long,    // a line longer than GEDCOM_MAX_LINE
  bad_bytes,        // a NUL, or bytes that are not of the file's charset
  unknown_charset,  // HEAD.CHAR names a set this reader does not know
  unavailable,      // the charset converter (ICU) could not be loaded
};

// The character set the bytes are in, as found from a byte-order mark or
// HEAD.CHAR (UTF-8 when neither says).
enum class GedcomEncoding { utf8, ascii, ansi, ansel, utf16le, utf16be };

// The line end the file's first line ends with (LF where it has none).
enum class GedcomLineEnd { lf, crlf, cr };

// One PLAC under an event of an INDI or a FAM record: a PLAC at level 2,
// under any structure of level 1 (BIRT, RESI, EVEN, _MILT, ...).
struct GedcomPlace {
  std::string text;     // the value in UTF-8, CONC joined, CONT as "\n"
  std::string event;    // the tag of the event: BIRT, CHR, MARR, BURI, ...
  std::string date;     // the event's DATE in UTF-8, empty when it has none
  std::string owner;    // the record's xref as written ("@I12@")
  bool family = false;  // a FAM record's event, else an INDI's
  long line = 0;        // the PLAC line's number, from 1
  int level = 0;        // the PLAC line's level
  // The MAP under this PLAC, when it has one (map_line != 0); has_map when
  // both its LATI and its LONG read as degrees on the globe ("N51.3452",
  // "W2.3156", or signed): north and east positive.
  long map_line = 0;
  bool has_map = false;
  double latitude = 0;
  double longitude = 0;
  // The number of the last line of the PLAC's substructure (the PLAC line
  // itself when nothing is under it): the write-back adds its lines after
  // it.
  long last_line = 0;
};

// What the reader found in a file.
struct GedcomFile {
  std::string version;  // HEAD.GEDC.VERS ("5.5.1", "7.0"), empty if none
  std::string charset;  // HEAD.CHAR as given, empty if none
  GedcomEncoding encoding = GedcomEncoding::utf8;
  bool byte_order_mark = false;
  GedcomLineEnd line_end = GedcomLineEnd::lf;
  // HEAD.PLAC.FORM split at its commas, each part without the spaces
  // around it ("City", "County", "Country"); empty if not given.
  std::vector<std::string> place_form;
  std::vector<GedcomPlace> places;  // in file order
  long lines = 0;                   // the number of lines read
};

// A read's end: status ok with the file, or the status with a message that
// starts "line N: " where a line is to blame.
struct GedcomRead {
  GedcomStatus status = GedcomStatus::ok;
  std::string message;
  GedcomFile file;
};

// Reads the whole file `bytes`. Never throws; every fault of the bytes is a
// status with its message. Needs ICU (loaded on first use) only for ANSI
// and UTF-16 files, and to compose ANSEL's accented letters. Each place
// kept takes some 200 bytes beside its texts: for a tree whose size
// matters, read_gedcom_places below holds none.
GedcomRead read_gedcom(std::string_view bytes);

// Takes each place as it is read, with its index in reading order.
using GedcomPlaceSink = std::function<void(size_t index, GedcomPlace&& place)>;

// As read_gedcom, but hands each place to `sink` as soon as its event has
// been read, and keeps none (the result's places stay empty): the memory of
// the read is then that of the file (and for UTF-16 of its text in UTF-8)
// and of one place. When the read fails, the places already handed over
// are to be forgotten.
GedcomRead read_gedcom_places(std::string_view bytes,
                              const GedcomPlaceSink& sink);
