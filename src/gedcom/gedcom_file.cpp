#include "gedcom/gedcom_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "gedcom/ansel_text.h"
#include "gedcom/charset_conversion.h"
#include "gedcom/gedcom_lines.h"
#include "texts/utf8_text.h"

namespace {

// One line taken apart: views into the file's bytes.
struct Line {
  int level = 0;
  std::string_view level_text;  // its digits, for a message
  std::string_view xref;        // "@I1@", or empty
  std::string_view tag;
  std::string_view value;
};

enum class Parse { ok, blank, bad, too_deep };

bool is_space(char c) { return c == ' ' || c == '\t'; }

// "level [@XREF@] TAG [value]". Leading spaces and tabs, and more than one
// space between the fields, are taken as the older writers use them.
Parse parse_line(std::string_view text, Line* line) {
  size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  if (i == text.size()) return Parse::blank;
  size_t digits = i;
  int level = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Held just above the deepest level, so that no number overflows.
    if (level <= GEDCOM_MAX_LEVEL) level = level * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digits || i == text.size() || !is_space(text[i])) return Parse::bad;
  line->level = level;
  line->level_text = text.substr(digits, i - digits);
  while (i < text.size() && is_space(text[i])) ++i;
  line->xref = {};
  if (i < text.size() && text[i] == '@') {
    size_t close = text.find('@', i + 1);
    if (close == std::string_view::npos || close + 1 >= text.size() ||
        !is_space(text[close + 1])) {
      return Parse::bad;
    }
    line->xref = text.substr(i, close + 1 - i);
    i = close + 1;
    while (i < text.size() && is_space(text[i])) ++i;
  }
  size_t tag = i;
  while (i < text.size() && !is_space(text[i])) ++i;
  if (i == tag) return Parse::bad;
  line->tag = text.substr(tag, i - tag);
  // The value starts after the one space that follows the tag: the spaces
  // after it are its own (a CONC may begin with one).
  line->value = i < text.size() ? text.substr(i + 1) : std::string_view{};
  return level > GEDCOM_MAX_LEVEL ? Parse::too_deep : Parse::ok;
}

std::string line_message(long number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

// A name from the file, for a message: bytes outside printable ASCII as ?.
std::string shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 60)) {
    out += c >= ' ' && c <= '~' ? c : '?';
  }
  return out;
}

bool equal_letters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// The value of HEAD.CHAR and its line, found before the file is read, as
// the bytes of every other line depend on it; any fault of these lines is
// left to the reading that follows.
struct HeadCharset {
  std::string_view value;
  long line = 0;
};

HeadCharset head_charset(std::string_view text) {
  HeadCharset found;
  long number = 0;
  int records = 0;
  for (size_t at = 0; at < text.size();) {
    LineSpan span = line_at(text, at, LineUnits::bytes);
    at = span.next;
    ++number;
    Line line;
    if (parse_line(text.substr(span.begin, span.end - span.begin), &line) !=
        Parse::ok) {
      continue;
    }
    if (line.level == 0 && ++records > 1) break;
    if (line.level == 1 && line.tag == "CHAR") {
      found.value = trimmed(line.value);
      found.line = number;
      break;
    }
  }
  return found;
}

// A latitude or longitude as the file gives it: "N51.3452", "W2.3156",
// or signed degrees; false for anything else or out of range.
bool read_degrees(std::string_view text, char positive, char negative,
                  double limit, double* degrees) {
  text = trimmed(text);
  double sign = 1;
  if (!text.empty()) {
    char first = text.front() >= 'a' && text.front() <= 'z'
                     ? static_cast<char>(text.front() - 32)
                     : text.front();
    if (first == positive || first == negative) {
      sign = first == negative ? -1 : 1;
      text.remove_prefix(1);
    }
  }
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} ||
      end != text.data() + text.size() || !std::isfinite(value) ||
      std::fabs(value) > limit) {
    return false;
  }
  *degrees = sign * value;
  return true;
}

// A value with its doubled "@" undone: "@@" is how a line writes an "@" of
// its own, so that no reader takes it for a pointer. Before version 7 every
// "@" of a value is doubled; from 7 on only one that begins a line (the
// value's start, or a CONT line's), and "@@" elsewhere is two. An escape
// such as a date's calendar ("@#DJULIAN@") has single signs and stays.
void undo_doubled_at(std::string* value, bool line_starts_only) {
  if (value->find("@@") == std::string::npos) return;
  std::string out;
  out.reserve(value->size());
  for (size_t i = 0; i < value->size(); ++i) {
    char c = (*value)[i];
    bool line_start = i == 0 || (*value)[i - 1] == '\n';
    if (c == '@' && i + 1 < value->size() && (*value)[i + 1] == '@' &&
        (!line_starts_only || line_start)) {
      ++i;  // the pair is one sign
    }
    out.push_back(c);
  }
  value->swap(out);
}

// Where the bytes of each line are checked against the file's set.
struct ByteCheck {
  GedcomEncoding encoding;
  // The message for the first bad byte of `text`, or empty.
  std::string fault(std::string_view text) const {
    for (size_t i = 0; i < text.size(); ++i) {
      auto byte = static_cast<unsigned char>(text[i]);
      if (byte == 0) return "a NUL byte";
      if (byte < 0x80) continue;
      if (encoding == GedcomEncoding::ascii) {
        return "a byte outside ASCII in a file whose character set is ASCII";
      }
      if (encoding == GedcomEncoding::ansel && !is_ansel_byte(byte)) {
        return "a byte that ANSEL does not define";
      }
      if (encoding == GedcomEncoding::utf8 ||
          encoding == GedcomEncoding::utf16le ||
          encoding == GedcomEncoding::utf16be) {
        uint32_t code = 0;
        size_t length = sequence_at(text, i, &code);
        if (length == 0) return "bytes that are not UTF-8";
        i += length - 1;
      }
    }
    return {};
  }
};

bool is_ascii_text(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The values kept as the file's bytes while reading, turned into UTF-8 at
// the end (a value's CONC parts joined first: an ANSEL mark may end one
// part and its letter begin the next).
struct Decoder {
  GedcomEncoding encoding = GedcomEncoding::utf8;
  CharsetConverter converter;
  GedcomStatus status = GedcomStatus::ok;
  std::string message;

  bool decode(std::string* value, long line) {
    if (encoding == GedcomEncoding::utf8 || encoding == GedcomEncoding::ascii ||
        encoding == GedcomEncoding::utf16le ||
        encoding == GedcomEncoding::utf16be || is_ascii_text(*value)) {
      return true;
    }
    std::string utf8;
    std::string error;
    size_t bad = 0;
    if (encoding == GedcomEncoding::ansel) {
      bool marks = false;
      for (char c : *value) {
        marks = marks || is_ansel_combining(static_cast<unsigned char>(c));
      }
      if (!ansel_to_utf8(*value, &utf8, &bad)) {
        return fail(GedcomStatus::bad_bytes,
                    line_message(line, "a byte that ANSEL does not define"));
      }
      // Without ICU the marks stay after their letters, decomposed: still
      // the same text, only not in its shortest form.
      if (marks) {
        std::string composed = utf8;
        if (compose_utf8(&converter, &composed, &error) ==
            Conversion::converted) {
          utf8.swap(composed);
        }
      }
      value->swap(utf8);
      return true;
    }
    Conversion done = convert_to_utf8(&converter, "windows-1252", *value, &utf8,
                                      &bad, &error);
    if (done == Conversion::bad_bytes) {
      return fail(GedcomStatus::bad_bytes,
                  line_message(line, "bytes that are not ANSI (Windows-1252)"));
    }
    if (done == Conversion::unavailable) {
      return fail(GedcomStatus::unavailable, error);
    }
    value->swap(utf8);
    return true;
  }

  bool fail(GedcomStatus why, std::string what) {
    status = why;
    message = std::move(what);
    return false;
  }
};

// The reading of the lines, one at a time, with what the lines above the
// current one have opened.
struct Reader {
  GedcomFile* file = nullptr;
  Decoder* decoder = nullptr;
  const GedcomPlaceSink* sink = nullptr;
  size_t places = 0;    // handed to the sink so far
  bool failed = false;  // a value could not be decoded: see the decoder
  int previous_level = -1;
  long last_content_line = 0;
  // The record (level 0) and the structure under it (level 1).
  std::string_view record_tag;
  std::string_view record_xref;
  std::string_view head_part;
  bool event_record = false;  // an INDI or a FAM
  std::string_view event_tag;
  std::vector<GedcomPlace> event_places;  // the one not yet handed over
  std::string event_date;
  // The value that CONC and CONT lines one level down add to, if kept.
  std::string* continued = nullptr;
  int continued_level = -1;
  // The place whose substructure is being read, and its MAP.
  bool in_place = false;
  int place_level = 0;
  int map_level = -1;
  std::string latitude;
  std::string longitude;
  // The header's values, as the file's bytes.
  std::string version;
  std::string place_form;

  void end_place() {
    if (!in_place) return;
    GedcomPlace& place = event_places.back();
    place.last_line = last_content_line;
    place.has_map = place.map_line != 0 &&
                    read_degrees(latitude, 'N', 'S', 90, &place.latitude) &&
                    read_degrees(longitude, 'E', 'W', 180, &place.longitude);
    if (!place.has_map) place.latitude = place.longitude = 0;
    in_place = false;
    map_level = -1;
  }

  // The event's places, with its DATE as far as it has been read.
  void hand_over() {
    if (!event_places.empty() && !failed) {
      // The header comes first, so its version is known by now.
      const bool line_starts_only = version.starts_with('7');
      std::string date = event_date;
      failed = !decoder->decode(&date, event_places.front().line);
      undo_doubled_at(&date, line_starts_only);
      for (GedcomPlace& place : event_places) {
        if (failed || !decoder->decode(&place.text, place.line)) {
          failed = true;
          break;
        }
        undo_doubled_at(&place.text, line_starts_only);
        place.date = date;
        (*sink)(places++, std::move(place));
      }
    }
    event_places.clear();
  }

  void end_event() {
    hand_over();
    event_tag = {};
    event_date.clear();
  }

  void take(const Line& line, long number) {
    if (in_place && line.level <= place_level) end_place();
    if (line.level <= 1) end_event();
    if (line.tag == "CONC" || line.tag == "CONT") {
      // Only the line just above is continued; a CONC anywhere else
      // continues nothing, nor does any line under it.
      if (continued != nullptr && continued_level == line.level - 1) {
        if (line.tag == "CONT") continued->push_back('\n');
        continued->append(line.value);
      } else {
        continued = nullptr;
        continued_level = line.level;
      }
      last_content_line = number;
      return;
    }
    continued = nullptr;
    continued_level = line.level;
    last_content_line = number;
    if (line.level == 0) {
      record_tag = line.tag;
      record_xref = line.xref;
      event_record = line.tag == "INDI" || line.tag == "FAM";
      return;
    }
    if (record_tag == "HEAD") {
      take_head(line);
      return;
    }
    // An event is a line at level 1 that is not a CONC or CONT: what is
    // under one of those belongs to no event.
    if (!event_record || (line.level >= 2 && event_tag.empty())) return;
    if (line.level == 1) {
      event_tag = line.tag;
      return;
    }
    if (line.level == 2 && line.tag == "DATE") {
      event_date.assign(line.value);
      continued = &event_date;
      return;
    }
    if (line.level == 2 && line.tag == "PLAC") {
      // An event has one PLAC, and its DATE before or after it. Any more
      // PLACs (which a file should not have) take the DATE read by then,
      // so that no event holds more than one place at a time.
      hand_over();
      GedcomPlace place;
      place.text.assign(line.value);
      place.event.assign(event_tag);
      place.owner.assign(record_xref);
      place.family = record_tag == "FAM";
      place.line = number;
      place.level = line.level;
      place.last_line = number;
      event_places.push_back(std::move(place));
      in_place = true;
      place_level = line.level;
      latitude.clear();
      longitude.clear();
      continued = &event_places.back().text;
      return;
    }
    if (!in_place) return;
    GedcomPlace& place = event_places.back();
    if (line.level == place_level + 1 && line.tag == "MAP" &&
        place.map_line == 0) {
      place.map_line = number;
      map_level = line.level;
    } else if (map_level >= 0 && line.level == map_level + 1 &&
               (line.tag == "LATI" || line.tag == "LONG")) {
      std::string* target = line.tag == "LATI" ? &latitude : &longitude;
      target->assign(line.value);
      continued = target;
    }
  }

  void take_head(const Line& line) {
    if (line.level == 1) {
      head_part = line.tag;
      if (line.tag == "CHAR") {
        file->charset.assign(trimmed(line.value));
        continued = &file->charset;
      }
      return;
    }
    if (line.level != 2) return;
    if (head_part == "GEDC" && line.tag == "VERS") {
      version.assign(trimmed(line.value));
      continued = &version;
    } else if (head_part == "PLAC" && line.tag == "FORM") {
      place_form.assign(line.value);
      continued = &place_form;
    }
  }

  void finish() {
    end_place();
    end_event();
  }
};

GedcomRead failed(GedcomStatus status, std::string message) {
  GedcomRead read;
  read.status = status;
  read.message = std::move(message);
  return read;
}

// The number of the line of `bytes` that holds the byte at `offset`.
long line_of_offset(std::string_view bytes, size_t offset, LineUnits units) {
  long number = 0;
  for (size_t at = 0; at < bytes.size();) {
    LineSpan span = line_at(bytes, at, units);
    ++number;
    if (offset < span.next) break;
    at = span.next;
  }
  return number;
}

// Whether `bytes` start as a UTF-16 file: a byte-order mark, or the "0" of
// "0 HEAD" with a zero byte beside it.
GedcomRead utf16_text(std::string_view bytes, std::string* text) {
  GedcomRead read;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() < 2) return read;
  bool little = false;
  if (byte(0) == 0xFF && byte(1) == 0xFE) {
    little = true;
    read.file.byte_order_mark = true;
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    read.file.byte_order_mark = true;
  } else if (byte(0) == '0' && byte(1) == 0) {
    little = true;
  } else if (!(byte(0) == 0 && byte(1) == '0')) {
    return read;
  }
  read.file.encoding =
      little ? GedcomEncoding::utf16le : GedcomEncoding::utf16be;
  std::string_view units = bytes.substr(read.file.byte_order_mark ? 2 : 0);
  CharsetConverter converter;
  size_t bad = 0;
  std::string error;
  Conversion done = convert_to_utf8(
      &converter, little ? "UTF-16LE" : "UTF-16BE", units, text, &bad, &error);
  if (done == Conversion::bad_bytes) {
    LineUnits kind = little ? LineUnits::utf16le : LineUnits::utf16be;
    return failed(GedcomStatus::bad_bytes,
                  line_message(line_of_offset(units, bad, kind),
                               "bytes that are not UTF-16"));
  }
  if (done == Conversion::unavailable) {
    return failed(GedcomStatus::unavailable, error);
  }
  return read;
}

struct KnownCharset {
  const char* name;
  GedcomEncoding encoding;
};

// The names HEAD.CHAR gives, in any case; UNICODE in a file whose bytes are
// not UTF-16 is taken, as its writers mean it, for UTF-8.
constexpr KnownCharset KNOWN_CHARSETS[] = {
    {"UTF-8", GedcomEncoding::utf8},   {"UTF8", GedcomEncoding::utf8},
    {"UNICODE", GedcomEncoding::utf8}, {"ASCII", GedcomEncoding::ascii},
    {"ANSI", GedcomEncoding::ansi},    {"ANSEL", GedcomEncoding::ansel},
};

std::vector<std::string> form_parts(std::string_view form) {
  std::vector<std::string> parts;
  if (trimmed(form).empty()) return parts;
  size_t start = 0;
  while (true) {
    size_t comma = form.find(',', start);
    std::string_view part = form.substr(
        start, comma == std::string_view::npos ? form.npos : comma - start);
    parts.emplace_back(trimmed(part));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace

GedcomRead read_gedcom_places(std::string_view bytes,
                              const GedcomPlaceSink& sink) {
  std::string converted;
  GedcomRead read = utf16_text(bytes, &converted);
  if (read.status != GedcomStatus::ok) return read;
  std::string_view text = bytes;
  GedcomFile& file = read.file;
  if (file.encoding != GedcomEncoding::utf8) {
    text = converted;
  } else if (text.starts_with("\xEF\xBB\xBF")) {
    file.byte_order_mark = true;
    text.remove_prefix(3);
  } else {
    HeadCharset charset = head_charset(text);
    if (!charset.value.empty()) {
      bool known = false;
      for (const KnownCharset& name : KNOWN_CHARSETS) {
        if (equal_letters(charset.value, name.name)) {
          file.encoding = name.encoding;
          known = true;
        }
      }
      if (!known) {
        return failed(
            GedcomStatus::unknown_charset,
            line_message(charset.line,
                         "the character set \"" + shown(charset.value) +
                             "\" is not one that this reader knows (UTF-8, "
                             "ASCII, ANSI, ANSEL, UNICODE)"));
      }
    }
  }

  ByteCheck check{file.encoding};
  Decoder decoder;
  decoder.encoding = file.encoding;
  Reader reader;
  reader.file = &file;
  reader.decoder = &decoder;
  reader.sink = &sink;
  long number = 0;
  bool first = true;
  for (size_t at = 0; at < text.size();) {
    LineSpan span = line_at(text, at, LineUnits::bytes);
    at = span.next;
    ++number;
    std::string_view content = text.substr(span.begin, span.end - span.begin);
    if (number == 1) {
      std::string_view end = text.substr(span.end, span.next - span.end);
      file.line_end = end == "\r\n" ? GedcomLineEnd::crlf
                      : end == "\r" ? GedcomLineEnd::cr
                                    : GedcomLineEnd::lf;
    }
    if (content.size() > GEDCOM_MAX_LINE) {
      return failed(
          GedcomStatus::line_too_long,
          line_message(number, "longer than " +
                                   std::to_string(GEDCOM_MAX_LINE) + " bytes"));
    }
    Line line;
    Parse parse = parse_line(content, &line);
    if (parse == Parse::blank) continue;
    if (first) {
      first = false;
      if (parse != Parse::ok || line.level != 0 || line.tag != "HEAD") {
        return failed(GedcomStatus::not_gedcom,
                      "not a GEDCOM file: it does not begin with a HEAD "
                      "record (\"0 HEAD\")");
      }
    }
    std::string fault = check.fault(content);
    if (!fault.empty()) {
      return failed(GedcomStatus::bad_bytes, line_message(number, fault));
    }
    if (parse == Parse::bad) {
      return failed(GedcomStatus::bad_line,
                    line_message(number,
                                 "not a GEDCOM line (level, tag, "
                                 "value)"));
    }
    if (parse == Parse::too_deep) {
      return failed(
          GedcomStatus::too_deep,
          line_message(number, "level " + std::string(line.level_text) +
                                   " is deeper than " +
                                   std::to_string(GEDCOM_MAX_LEVEL)));
    }
    if (line.level > reader.previous_level + 1) {
      return failed(
          GedcomStatus::bad_level,
          line_message(number, "level " + std::to_string(line.level) +
                                   " under a line of level " +
                                   std::to_string(reader.previous_level)));
    }
    if (line.level == 0 && (line.tag == "CONC" || line.tag == "CONT")) {
      return failed(GedcomStatus::bad_level,
                    line_message(number, std::string(line.tag) +
                                             " at level 0 continues nothing"));
    }
    reader.previous_level = line.level;
    reader.take(line, number);
    if (reader.failed) return failed(decoder.status, decoder.message);
  }
  if (first) return failed(GedcomStatus::empty, "the file is empty");
  reader.finish();
  file.lines = number;
  if (reader.failed || !decoder.decode(&reader.version, 1) ||
      !decoder.decode(&reader.place_form, 1)) {
    return failed(decoder.status, decoder.message);
  }
  file.version = std::move(reader.version);
  file.place_form = form_parts(reader.place_form);
  return read;
}

GedcomRead read_gedcom(std::string_view bytes) {
  std::vector<GedcomPlace> places;
  GedcomRead read =
      read_gedcom_places(bytes, [&places](size_t, GedcomPlace&& place) {
        places.push_back(std::move(place));
      });
  if (read.status == GedcomStatus::ok) read.file.places = std::move(places);
  return read;
}
