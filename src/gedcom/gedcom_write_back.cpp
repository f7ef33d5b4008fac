#include "gedcom/gedcom_write_back.h"

#include <cmath>
#include <vector>

#include "base/number_format.h"
#include "gedcom/gedcom_lines.h"

namespace {

// The lines to add after one line of the file, in ASCII, without their
// line ends.
struct Addition {
  long after_line = 0;
  std::string lines[3];
};

// "N51.3452", "W2.3156": the hemisphere's letter and four decimals, as
// genealogy programs write and read them.
std::string degrees(double value, char positive, char negative) {
  NumberText number = fixed_number(std::fabs(value), 4);
  bool zero = number.text() == "0.0000";
  return (value < 0 && !zero ? negative : positive) +
         std::string(number.text());
}

LineUnits units_of(GedcomEncoding encoding) {
  if (encoding == GedcomEncoding::utf16le) return LineUnits::utf16le;
  if (encoding == GedcomEncoding::utf16be) return LineUnits::utf16be;
  return LineUnits::bytes;
}

// ASCII `text` in the file's units.
void append_units(std::string_view text, LineUnits units, std::string* out) {
  for (char c : text) {
    if (units == LineUnits::utf16be) out->push_back('\0');
    out->push_back(c);
    if (units == LineUnits::utf16le) out->push_back('\0');
  }
}

std::string_view line_end_text(GedcomLineEnd end) {
  if (end == GedcomLineEnd::crlf) return "\r\n";
  if (end == GedcomLineEnd::cr) return "\r";
  return "\n";
}

}  // namespace

GedcomWrite write_gedcom_positions(std::string_view original,
                                   const GedcomFile& file,
                                   const GedcomPositionOf& position_of,
                                   std::string* out) {
  GedcomWrite write;
  std::vector<Addition> additions;
  for (size_t i = 0; i < file.places.size(); ++i) {
    const GedcomPlace& place = file.places[i];
    if (place.map_line != 0 || place.level + 2 > GEDCOM_MAX_LEVEL) continue;
    std::optional<GedcomPosition> position = position_of(i);
    if (!position || !std::isfinite(position->latitude) ||
        !std::isfinite(position->longitude) ||
        std::fabs(position->latitude) > 90 ||
        std::fabs(position->longitude) > 180) {
      continue;
    }
    std::string map_level = std::to_string(place.level + 1);
    std::string value_level = std::to_string(place.level + 2);
    additions.push_back(
        {place.last_line,
         {map_level + " MAP",
          value_level + " LATI " + degrees(position->latitude, 'N', 'S'),
          value_level + " LONG " + degrees(position->longitude, 'E', 'W')}});
  }

  LineUnits units = units_of(file.encoding);
  out->clear();
  out->reserve(original.size() +
               additions.size() * 40 * (units == LineUnits::bytes ? 1 : 2));
  size_t copied = 0;
  size_t next = 0;  // the next addition
  long number = 0;
  size_t at = file.byte_order_mark ? (units == LineUnits::bytes ? 3 : 2) : 0;
  while (at < original.size() && next < additions.size()) {
    LineSpan span = line_at(original, at, units);
    at = span.next;
    ++number;
    if (additions[next].after_line != number) continue;
    out->append(original.substr(copied, span.next - copied));
    copied = span.next;
    // Each added line ends as the line before it does; after a last line
    // with no line end, each begins with the file's own instead.
    std::string_view end = original.substr(span.end, span.next - span.end);
    std::string own_end;
    append_units(line_end_text(file.line_end), units, &own_end);
    for (const std::string& line : additions[next].lines) {
      if (end.empty()) out->append(own_end);
      append_units(line, units, out);
      out->append(end);
    }
    ++next;
    ++write.added;
  }
  out->append(original.substr(copied));
  if (next < additions.size()) {
    write.status = GedcomStatus::bad_line;
    write.message = "the file has fewer lines than when it was read";
  }
  return write;
}
