#include "gedcom/gedcom_write_back.h"

#include <cmath>
#include <cstdio>
#include <functional>

#include "base/number_format.h"
#include "gedcom/gedcom_lines.h"

namespace {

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

using Emit = std::function<void(std::string_view)>;

GedcomWrite write_positions(std::string_view original, const GedcomFile& file,
                            const GedcomPositionOf& position_of,
                            const Emit& emit) {
  GedcomWrite write;
  LineUnits units = units_of(file.encoding);
  size_t unit = units == LineUnits::bytes ? 1 : 2;
  std::string own_end;
  append_units(line_end_text(file.line_end), units, &own_end);
  // A cursor over the lines of the original, moved on to each place's last
  // line as the places come, in file order, from a second reading: the
  // places need not be held, and the bytes between are copied whole.
  size_t at = file.byte_order_mark ? (unit == 1 ? 3 : 2) : 0;
  long number = 0;
  size_t copied = 0;
  bool lost = false;  // a place beyond the file's last line
  auto add = [&](size_t index, GedcomPlace&& place) {
    if (lost || place.map_line != 0 || place.level + 2 > GEDCOM_MAX_LEVEL) {
      return;
    }
    std::optional<GedcomPosition> position = position_of(index);
    if (!position || !std::isfinite(position->latitude) ||
        !std::isfinite(position->longitude) ||
        std::fabs(position->latitude) > 90 ||
        std::fabs(position->longitude) > 180) {
      return;
    }
    LineSpan span;
    while (number < place.last_line && at < original.size()) {
      span = line_at(original, at, units);
      at = span.next;
      ++number;
    }
    if (number != place.last_line) {
      lost = true;
      return;
    }
    emit(original.substr(copied, span.next - copied));
    copied = span.next;
    std::string map_level = std::to_string(place.level + 1);
    std::string value_level = std::to_string(place.level + 2);
    const std::string lines[] = {
        map_level + " MAP",
        value_level + " LATI " + degrees(position->latitude, 'N', 'S'),
        value_level + " LONG " + degrees(position->longitude, 'E', 'W')};
    // Each added line ends as the line before it does; after a last line
    // with no line end, each begins with the file's own instead.
    std::string_view end = original.substr(span.end, span.next - span.end);
    std::string added;
    for (const std::string& line : lines) {
      if (end.empty()) added += own_end;
      append_units(line, units, &added);
      added += end;
    }
    emit(added);
    ++write.added;
  };
  GedcomRead read = read_gedcom_places(original, add);
  if (read.status != GedcomStatus::ok) {
    write.status = read.status;
    write.message = read.message;
    return write;
  }
  if (lost) {
    write.status = GedcomStatus::bad_line;
    write.message = "the file has fewer lines than its places need";
    return write;
  }
  emit(original.substr(copied));
  return write;
}

}  // namespace

GedcomWrite write_gedcom_positions(std::string_view original,
                                   const GedcomFile& file,
                                   const GedcomPositionOf& position_of,
                                   std::string* out) {
  out->clear();
  GedcomWrite write =
      write_positions(original, file, position_of,
                      [out](std::string_view bytes) { out->append(bytes); });
  if (write.status != GedcomStatus::ok) out->clear();
  return write;
}

GedcomWrite write_gedcom_positions(std::string_view original,
                                   const GedcomFile& file,
                                   const GedcomPositionOf& position_of,
                                   std::FILE* out) {
  return write_positions(original, file, position_of,
                         [out](std::string_view bytes) {
                           std::fwrite(bytes.data(), 1, bytes.size(), out);
                         });
}
