// Fuzz target: the GEDCOM reader over arbitrary bytes. A read ends, with a
// message when it fails; the places it finds come in line order within
// the file's lines, and hold no more than the file could give.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "expect.h"
#include "gedcom/gedcom_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GedcomRead read = read_gedcom(bytes);
  if (read.status != GedcomStatus::ok) {
    expect(!read.message.empty());
    return 0;
  }
  const GedcomFile& file = read.file;
  expect(file.lines >= 1 && static_cast<size_t>(file.lines) <= size);
  long previous = 0;
  size_t text_bytes = 0;
  for (const GedcomPlace& place : file.places) {
    expect(place.line > previous && place.last_line >= place.line);
    expect(place.last_line <= file.lines);
    expect(place.map_line == 0 ||
           (place.map_line > place.line && place.map_line <= place.last_line));
    expect(place.has_map ? place.map_line != 0 : place.latitude == 0);
    expect(place.latitude >= -90 && place.latitude <= 90);
    expect(place.longitude >= -180 && place.longitude <= 180);
    expect(!place.event.empty());
    text_bytes += place.text.size();
    previous = place.last_line;
  }
  // A byte of any set gives at most three of UTF-8.
  expect(text_bytes <= 3 * size);
  return 0;
}
