#include "gazetteer_files/gazetteer_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/byte_words.h"
#include "gazetteer/record.h"
#include "gazetteer_files/map_ref_agreement.h"
#include "texts/message_text.h"

namespace {

// Without its carriage return a record is 66 bytes long instead of 67.
constexpr int LF_RECORD_SIZE = RECORD_SIZE - 1;

struct TextField {
  const char* column;
  int offset;
  int width;
};

// Messages about the bytes of one record come out in this order. The grid columns are left to
// check_coordinates.
constexpr TextField TEXT_FIELDS[] = {
    {"name", NAME_OFFSET, NAME_WIDTH},
    {"county", COUNTY_OFFSET, COUNTY_WIDTH},
    {"county2", COUNTY2_OFFSET, COUNTY_WIDTH},
    {"map_ref", MAP_REF_OFFSET, MAP_REF_WIDTH},
};

// A file whose every 66th byte is a line feed not preceded by a carriage
// return was written with LF line ends: the program would read each record
// one byte further on than the last.
bool looks_like_lf_records(const std::string& bytes) {
  // Zero is a multiple of 66, so without the first test an empty string would skip the loop and
  // pass for LF records.
  if (bytes.empty() || bytes.size() % LF_RECORD_SIZE != 0) return false;
  for (size_t end = LF_RECORD_SIZE - 1; end < bytes.size();
       end += LF_RECORD_SIZE) {
    if (bytes[end] != '\n' || bytes[end - 1] == '\r') return false;
  }
  return true;
}

// Reads exactly COORD_WIDTH bytes, needing no terminator; a tab or a NUL does not count as blank.
bool blank(const char* coordinate_field) {
  for (int i = 0; i < COORD_WIDTH; ++i) {
    if (coordinate_field[i] != ' ') return false;
  }
  return true;
}

// The name field as shown in messages: without its padding.
std::string shown_name(const char* record) {
  std::string name(record + NAME_OFFSET, NAME_WIDTH);
  size_t last = name.find_last_not_of(' ');
  // A name of nothing but spaces has no last character to keep and is shown as "".
  name.erase(last == std::string::npos ? 0 : last + 1);
  return "\"" + printable(name) + "\"";
}

struct RecordChecker {
  const std::string& label;
  CheckReport* report;

  void problem(long index, const std::string& what, bool damage = true) {
    if (damage) report->damage.push_back(report->problems.size());
    report->problems.push_back(label + ": record " + std::to_string(index) +
                               ": " + what);
  }

  // Reports only the first control byte of each field, so a record gives at most one message per
  // entry of TEXT_FIELDS.
  void check_text_bytes(long index, const char* record) {
    for (const TextField& field : TEXT_FIELDS) {
      long at = first_control_byte(record + field.offset, field.width);
      if (at < 0) continue;
      // `at` counts from the start of the field, not of the record. As a plain char, a byte above
      // 0x7F could be negative and print as eight hex digits.
      unsigned char c = static_cast<unsigned char>(record[field.offset + at]);
      char what[64];
      if (c == 0) {
        std::snprintf(what, sizeof what, "NUL byte in %s", field.column);
      } else {
        std::snprintf(what, sizeof what, "control byte 0x%02X in %s", c,
                      field.column);
      }
      problem(index, what);
    }
  }

  void check_case(long index, const char* record) {
    for (int i = 0; i < NAME_WIDTH; ++i) {
      char c = record[NAME_OFFSET + i];
      if (c >= 'a' && c <= 'z') {
        problem(index, "lower-case letters in name " + shown_name(record) +
                           " (never matched by the exact, substring and "
                           "start-of-name searches)");
        // One message per record is enough, however many letters are lower-case.
        return;
      }
    }
  }

  // Two blank fields are a parish whose position is unknown, as the build
  // writes it on purpose; any other field without digits is a fault, and
  // one coordinate without the other is dropped by the program.
  void check_coordinates(long index, const char* record) {
    int32_t value = 0;
    bool x_known = decode_coordinate(record + GRID_X_OFFSET, &value);
    bool y_known = decode_coordinate(record + GRID_Y_OFFSET, &value);
    if (x_known && y_known) return;
    if (blank(record + GRID_X_OFFSET) && blank(record + GRID_Y_OFFSET)) return;
    // At least one coordinate is unknown here, so the last branch means grid_y alone. Blank beside
    // " 164" gives "grid_x has"; " x  " beside blank gives both, since only one of the two is
    // truly blank.
    const char* which = !x_known && !y_known ? "grid_x and grid_y have"
                        : !x_known           ? "grid_x has"
                                             : "grid_y has";
    problem(index, std::string(which) + " no digits (position unknown)");
  }

  // As the program reads the record: the reference up to a NUL, and the
  // position only when both coordinates have digits.
  void check_map_ref(long index, const char* record) {
    int32_t x = 0, y = 0;
    if (!decode_coordinate(record + GRID_X_OFFSET, &x) ||
        !decode_coordinate(record + GRID_Y_OFFSET, &y)) {
      return;
    }
    const char* field = record + MAP_REF_OFFSET;
    std::string map_ref(field, strnlen(field, MAP_REF_WIDTH));
    std::string what = map_ref_disagreement(map_ref, true, x, y);
    if (!what.empty()) problem(index, what, false);
  }

  // The tests of one record by itself that find damage.
  void check_damage(long index, const char* record) {
    check_text_bytes(index, record);
    check_case(index, record);
    check_coordinates(index, record);
  }

  void check_order(long index, const char* previous, const char* record) {
    if (in_order(previous, record)) return;
    problem(index, "name " + shown_name(record) + " is out of order after " +
                       shown_name(previous) +
                       " (exact and start-of-name searches can miss "
                       "parishes)");
  }
};

}  // namespace

bool in_order(const char* previous, const char* record) {
  return std::memcmp(previous + NAME_OFFSET, record + NAME_OFFSET,
                     NAME_WIDTH) <= 0;
}

void record_damage(const char* record, long index, const std::string& label,
                   std::vector<std::string>* problems) {
  CheckReport report;
  RecordChecker checker{label, &report};
  checker.check_damage(index, record);
  for (std::string& problem : report.problems) {
    problems->push_back(std::move(problem));
  }
}

bool record_is_sound(const char* record) {
  // The texts run from the name to the end of the map reference (bytes 0
  // to 56): no byte below 32 and no 127 in them, and no a to z in the name
  // (bytes 0 to 44), tested a word at a time, the last word of each
  // overlapping the one before, all at once: a sound record, the common
  // one, takes no branch until the coordinates.
  static_assert(NAME_OFFSET == 0 && MAP_REF_OFFSET + MAP_REF_WIDTH == 57 &&
                NAME_WIDTH == 45);
  uint64_t damage = 0;
  auto text = [&](int at) {
    uint64_t word = load_word(record + at);
    damage |= byte_below_mask(word, 32) | byte_mask(word, 127);
    return word;
  };
  auto name = [&](uint64_t word) {
    damage |= byte_between_mask(word, 'a' - 1, 'z' + 1);
  };
  for (int at : {0, 8, 16, 24, 32}) name(text(at));
  text(40);
  text(48);
  text(49);
  name(load_word(record + 37));
  if (damage != 0) return false;
  int32_t x = 0, y = 0;
  bool x_known = decode_coordinate(record + GRID_X_OFFSET, &x);
  bool y_known = decode_coordinate(record + GRID_Y_OFFSET, &y);
  return (x_known && y_known) ||
         (blank(record + GRID_X_OFFSET) && blank(record + GRID_Y_OFFSET));
}

std::string order_problem(const char* previous, const char* record, long index,
                          const std::string& label) {
  CheckReport report;
  RecordChecker checker{label, &report};
  checker.check_order(index, previous, record);
  return report.problems.empty() ? "" : report.problems.front();
}

CheckReport check_gazetteer(const std::string& bytes,
                            const std::string& label) {
  CheckReport report;
  RecordChecker checker{label, &report};
  if (bytes.empty()) {
    // The program and the tool find nothing in it: a file cut to nothing
    // or written by mistake, not a gazetteer.
    checker.problem(0, "the file is empty: it holds no parish to find");
    return report;
  }
  report.records = static_cast<long>(bytes.size() / RECORD_SIZE);
  long left_over = static_cast<long>(bytes.size() % RECORD_SIZE);
  std::string size_problem;
  if (left_over != 0) {
    size_problem = std::to_string(left_over) + " bytes left over: the size, " +
                   std::to_string(bytes.size()) +
                   " bytes, is not a whole number of 67-byte records";
  }
  if (left_over != 0 && looks_like_lf_records(bytes)) {
    // From the second record on every one would be misread; one message
    // says more than thousands.
    checker.problem(report.records,
                    size_problem +
                        " (it looks like 66-byte records with LF line ends; "
                        "records end in CR LF; no record checked)");
    return report;
  }
  const char* previous = nullptr;
  for (long index = 0; index < report.records; ++index) {
    const char* record = bytes.data() + index * RECORD_SIZE;
    // Most records pass the quick test; the others are looked at whole.
    if (!record_is_sound(record)) checker.check_damage(index, record);
    checker.check_map_ref(index, record);
    if (previous != nullptr) checker.check_order(index, previous, record);
    previous = record;
  }
  if (left_over != 0) checker.problem(report.records, size_problem);
  return report;
}
