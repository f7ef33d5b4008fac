#include "gazetteer_files/gazetteer_check.h"

#include <cstdio>
#include <cstring>

#include "gazetteer/record.h"
#include "gazetteer_files/map_ref_agreement.h"
#include "texts/message_text.h"

namespace {

constexpr int LF_RECORD_SIZE = RECORD_SIZE - 1;

struct TextField {
  const char* column;
  int offset;
  int width;
};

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
  if (bytes.empty() || bytes.size() % LF_RECORD_SIZE != 0) return false;
  for (size_t end = LF_RECORD_SIZE - 1; end < bytes.size();
       end += LF_RECORD_SIZE) {
    if (bytes[end] != '\n' || bytes[end - 1] == '\r') return false;
  }
  return true;
}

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
  name.erase(last == std::string::npos ? 0 : last + 1);
  return "\"" + printable(name) + "\"";
}

struct RecordChecker {
  const std::string& label;
  CheckReport* report;

  void problem(long index, const std::string& what) {
    report->problems.push_back(label + ": record " + std::to_string(index) +
                               ": " + what);
  }

  void check_text_bytes(long index, const char* record) {
    for (const TextField& field : TEXT_FIELDS) {
      long at = first_control_byte(record + field.offset, field.width);
      if (at < 0) continue;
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
    const char* which = !x_known && !y_known ? "grid_x and grid_y have"
                        : !x_known           ? "grid_x has"
                                             : "grid_y has";
    problem(index, std::string(which) + " no digits (position unknown)");
  }

  void check_map_ref(long index, const char* record) {
    Parish parish{};
    decode_record(record, &parish);
    std::string what = map_ref_disagreement(parish.map_ref, parish.grid_known,
                                            parish.grid_x, parish.grid_y);
    if (!what.empty()) problem(index, what);
  }

  void check_order(long index, const char* previous, const char* record) {
    if (std::memcmp(previous + NAME_OFFSET, record + NAME_OFFSET, NAME_WIDTH) <=
        0) {
      return;
    }
    problem(index, "name " + shown_name(record) + " is out of order after " +
                       shown_name(previous) +
                       " (exact and start-of-name searches can miss "
                       "parishes)");
  }
};

}  // namespace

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
    checker.check_text_bytes(index, record);
    checker.check_case(index, record);
    checker.check_coordinates(index, record);
    checker.check_map_ref(index, record);
    if (previous != nullptr) checker.check_order(index, previous, record);
    previous = record;
  }
  if (left_over != 0) checker.problem(report.records, size_problem);
  return report;
}
