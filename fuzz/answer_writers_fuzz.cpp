// Fuzz target: every writer of the tool's answers over records, queries and
// titles of arbitrary bytes and any length, and numbers at their extremes
// (the largest doubles, subnormals, infinities, NaN, -0, huge radii). None
// may fail, and a reader of each format must accept what it writes: JSON
// and GeoJSON by nlohmann-json, with the radius read back exactly as it was
// given, SVG by expat, with every number of an attribute a number, CSV by
// the project's reader, with every number cell a number or empty; the text
// keeps every control byte and C1 control off the terminal.
#include <expat.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "answers/answer.h"
#include "answers/csv_writer.h"
#include "answers/geojson_writer.h"
#include "answers/json_writer.h"
#include "answers/svg_writer.h"
#include "answers/text_writer.h"
#include "expect.h"
#include "gazetteer/record.h"
#include "gazetteer_files/csv_reader.h"
#include "read_back.h"
#include "texts/utf8_text.h"

namespace {

Parish fuzzed_parish(FuzzedDataProvider* data) {
  std::string record = data->ConsumeBytesAsString(RECORD_SIZE);
  record.resize(RECORD_SIZE, ' ');
  Parish parish{};
  decode_record(record.data(), &parish);
  return parish;
}

using limits = std::numeric_limits<double>;

// A number in `low` to `high`, or one at the edges of what a double holds,
// or any bit pattern at all.
double fuzzed_number(FuzzedDataProvider* data, double low, double high) {
  switch (data->ConsumeIntegralInRange(0, 3)) {
    case 0:
      return data->PickValueInArray(
          {0.0, -0.0, 1e308, -1e308, limits::max(), -limits::max(),
           limits::min(), limits::denorm_min(), -limits::denorm_min(),
           limits::infinity(), -limits::infinity(), limits::quiet_NaN(),
           -limits::quiet_NaN(), 1e17, 1e44, 1242.8, 2000.0, 12.345});
    case 1: {
      uint64_t bits = data->ConsumeIntegral<uint64_t>();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    default:
      return data->ConsumeFloatingPointInRange(low, high);
  }
}

LonLat fuzzed_position(FuzzedDataProvider* data) {
  LonLat position;
  position.known = data->ConsumeBool();
  position.lon = fuzzed_number(data, -180.0, 180.0);
  position.lat = fuzzed_number(data, -90.0, 90.0);
  return position;
}

// A text of any bytes, at times far longer than any name.
std::string fuzzed_text(FuzzedDataProvider* data) {
  return data->ConsumeRandomLengthString(data->ConsumeBool() ? 64 : 4096);
}

Answer fuzzed_answer(FuzzedDataProvider* data) {
  Answer answer;
  answer.kind =
      data->PickValueInArray({AnswerKind::find, AnswerKind::near,
                              AnswerKind::distance, AnswerKind::neighbours});
  answer.unit = data->ConsumeBool() ? Unit::miles : Unit::km;
  // As a build without PROJ writes it: grid positions only.
  if (data->ConsumeBool()) answer.lon_lat_missing = LON_LAT_MISSING;
  answer.radius = fuzzed_number(data, 0.0, 1242.8);
  answer.radius_km = data->ConsumeBool()
                         ? units_to_km(answer.radius, answer.unit)
                         : fuzzed_number(data, 0.0, 2000.0);
  size_t rows = data->ConsumeIntegralInRange<size_t>(0, 6);
  for (size_t i = 0; i < rows; ++i) {
    AnswerRow row;
    row.parish = fuzzed_parish(data);
    row.has_distance = answer.kind != AnswerKind::find;
    row.distance_km = fuzzed_number(data, 0.0, 20000.0);
    row.position = fuzzed_position(data);
    answer.rows.push_back(row);
  }
  if (answer.kind == AnswerKind::neighbours) {
    // The rows of the centre's cell, then its neighbours with their borders.
    answer.shared_cell = data->ConsumeIntegralInRange<size_t>(0, rows);
    for (size_t i = 0; i < rows; ++i) {
      answer.border_km.push_back(fuzzed_number(data, 0.0, 100.0));
    }
  }
  if (answer.kind == AnswerKind::near && data->ConsumeBool()) {
    // A position measured from, as a map reference or a latitude and
    // longitude places it: on a grid, where the records' coordinates are.
    answer.has_reference = true;
    answer.reference.given = fuzzed_text(data);
    answer.reference.point.x_km =
        data->ConsumeFloatingPointInRange(-999.0, 9999.0);
    answer.reference.point.y_km =
        data->ConsumeFloatingPointInRange(-999.0, 9999.0);
    answer.reference_position = fuzzed_position(data);
  } else if (answer.kind != AnswerKind::find) {
    answer.has_centre = true;
    answer.centre = answer.rows.empty() || data->ConsumeBool()
                        ? fuzzed_parish(data)
                        : answer.rows.front().parish;
    answer.centre_position = fuzzed_position(data);
  }
  if (answer.kind == AnswerKind::find && data->ConsumeBool()) {
    // A list of names, each row matched by one of them.
    size_t names = data->ConsumeIntegralInRange<size_t>(1, 4);
    for (size_t i = 0; i < names; ++i)
      answer.queries.push_back(fuzzed_text(data));
    answer.unmatched.push_back(fuzzed_text(data));
    for (AnswerRow& row : answer.rows) {
      row.query = data->ConsumeIntegralInRange<uint32_t>(
          0, static_cast<uint32_t>(names - 1));
    }
    // As a list's answer holds them: name by name.
    std::stable_sort(answer.rows.begin(), answer.rows.end(),
                     [](const AnswerRow& a, const AnswerRow& b) {
                       return a.query < b.query;
                     });
  }
  if (data->ConsumeBool()) answer.map.title = fuzzed_text(data);
  answer.query = data->ConsumeRemainingBytesAsString();
  if (!answer.queries.empty()) answer.queries[0] = answer.query;
  return answer;
}

// A number cell or attribute, which is written in fixed form, read whole as
// a number.
bool number_text(const std::string& text) {
  if (text.empty() ||
      text.find_first_not_of("-0123456789.") != std::string::npos) {
    return false;
  }
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// The attributes of the map that hold one number each.
bool numeric_attribute(const char* name) {
  for (const char* numeric :
       {"x", "y", "cx", "cy", "r", "width", "height", "x1", "y1", "x2", "y2",
        "font-size", "stroke-width"}) {
    if (std::strcmp(name, numeric) == 0) return true;
  }
  return false;
}

void XMLCALL check_numbers(void* all_numbers, const XML_Char*,
                           const XML_Char** attributes) {
  for (size_t i = 0; attributes[i] != nullptr; i += 2) {
    if (numeric_attribute(attributes[i]) && !number_text(attributes[i + 1])) {
      *static_cast<bool*>(all_numbers) = false;
    }
  }
}

// Well-formed XML, every number of an attribute a number: no byte written
// that was not formatted.
void check_svg(const std::string& svg) {
  expect(expat_accepts(svg));
  bool all_numbers = true;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &all_numbers);
  XML_SetStartElementHandler(parser, check_numbers);
  XML_Parse(parser, svg.data(), static_cast<int>(svg.size()), 1);
  XML_ParserFree(parser);
  expect(all_numbers);
}

// The radius of a JSON text as given: exactly, or null where JSON has no
// number for it.
void check_radius(const nlohmann::json& radius, const Answer& answer) {
  if (std::isfinite(answer.radius)) {
    expect(radius.is_number() && radius.get<double>() == answer.radius);
  } else {
    expect(radius.is_null());
  }
}

void check_json(const std::string& text, const Answer& answer) {
  expect(nlohmann::json::accept(text));
  nlohmann::json out = nlohmann::json::parse(text);
  if (answer.kind == AnswerKind::near) check_radius(out["radius"], answer);
  for (const nlohmann::json& parish : out["parishes"]) {
    if (parish.contains("distance")) {
      expect(parish["distance"].is_number() || parish["distance"].is_null());
    }
  }
}

void check_geojson(const std::string& text, const Answer& answer) {
  expect(nlohmann::json::accept(text));
  nlohmann::json out = nlohmann::json::parse(text);
  if (answer.kind == AnswerKind::near) check_radius(out["radius"], answer);
  for (const nlohmann::json& feature : out["features"]) {
    if (answer.kind == AnswerKind::near) {
      check_radius(feature["properties"]["radius"], answer);
    }
  }
}

// grid_x, grid_y, distance, lat and lon.
constexpr size_t NUMBER_CELLS[] = {4, 5, 6, 8, 9};

void check_csv(const std::string& csv, const Answer& answer) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(csv, &problems);
  expect(problems.empty());
  expect(records.size() == answer.rows.size() + 1);
  // A list of names puts the name that each row matched first.
  const size_t first = answer.queries.empty() ? 0 : 1;
  // Without longitude and latitude the last two columns are left out.
  const bool lon_lat = answer.lon_lat_missing.empty();
  // A neighbours answer ends each row with shares_cell and border.
  const size_t columns =
      (lon_lat ? 10 : 8) + (answer.kind == AnswerKind::neighbours ? 2 : 0);
  for (size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& fields = records[r].fields;
    expect(fields.size() == first + columns);
    if (fields.size() != first + columns) continue;
    for (size_t f = 0; f < first + 4; ++f) {
      // The text cells: UTF-8 without a control that a terminal obeys, and
      // none that a spreadsheet would run.
      expect(csv_text(fields[f]) == fields[f]);
      expect(fields[f].empty() ||
             std::string("=+-@\t\r").find(fields[f][0]) == std::string::npos);
    }
    // The number cells: numbers, or empty.
    for (size_t f : NUMBER_CELLS) {
      if (f >= (lon_lat ? 10 : 8)) continue;
      expect(fields[first + f].empty() || number_text(fields[first + f]));
    }
    if (answer.kind == AnswerKind::neighbours) {
      expect(fields[first + columns - 2] == "yes" ||
             fields[first + columns - 2] == "no");
      expect(fields.back().empty() || number_text(fields.back()));
    }
  }
}

// A GeoJSON text sequence: each text after a record separator, JSON.
bool json_sequence(const std::string& texts) {
  if (!texts.empty() && texts[0] != '\x1e') return false;
  for (size_t at = 1; at < texts.size();) {
    size_t next = texts.find('\x1e', at);
    if (next == std::string::npos) next = texts.size();
    if (!nlohmann::json::accept(texts.substr(at, next - at))) return false;
    at = next + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  Answer answer = fuzzed_answer(&data);
  expect(safe_for_a_terminal(answer_text(answer)));
  check_csv(answer_csv(answer), answer);
  check_svg(answer_svg(answer));
  check_json(answer_json(answer), answer);
  check_geojson(answer_geojson(answer), answer);
  expect(json_sequence(answer_geojsonseq(answer)));
  return 0;
}
