// Fuzz target: every writer of the tool's answers over records and a query
// of arbitrary bytes. None may fail, and a reader of each format must accept
// what it writes: JSON and GeoJSON by nlohmann-json, SVG by expat, CSV by
// the project's reader; the text keeps every control byte and C1 control
// of a record or a query off the terminal.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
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

LonLat fuzzed_position(FuzzedDataProvider* data) {
  LonLat position;
  position.known = data->ConsumeBool();
  position.lon = data->ConsumeFloatingPointInRange(-180.0, 180.0);
  position.lat = data->ConsumeFloatingPointInRange(-90.0, 90.0);
  return position;
}

Answer fuzzed_answer(FuzzedDataProvider* data) {
  Answer answer;
  answer.kind = data->PickValueInArray(
      {AnswerKind::find, AnswerKind::near, AnswerKind::distance});
  answer.unit = data->ConsumeBool() ? Unit::miles : Unit::km;
  answer.radius_km = data->ConsumeFloatingPointInRange(0.0, 2000.0);
  size_t rows = data->ConsumeIntegralInRange<size_t>(0, 6);
  for (size_t i = 0; i < rows; ++i) {
    AnswerRow row;
    row.parish = fuzzed_parish(data);
    row.has_distance = answer.kind != AnswerKind::find;
    row.distance_km = data->ConsumeFloatingPointInRange(0.0, 20000.0);
    row.position = fuzzed_position(data);
    answer.rows.push_back(row);
  }
  if (answer.kind != AnswerKind::find) {
    answer.has_centre = true;
    answer.centre = answer.rows.empty() || data->ConsumeBool()
                        ? fuzzed_parish(data)
                        : answer.rows.front().parish;
    answer.centre_position = fuzzed_position(data);
  }
  answer.query = data->ConsumeRemainingBytesAsString();
  return answer;
}

void check_csv(const std::string& csv, size_t rows) {
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(csv, &problems);
  expect(problems.empty());
  expect(records.size() == rows + 1);
  for (size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& fields = records[r].fields;
    expect(fields.size() == 10);
    for (size_t f = 0; f < 4 && f < fields.size(); ++f) {
      // The text cells: UTF-8, and none that a spreadsheet would run.
      expect(utf8_text(fields[f]) == fields[f]);
      expect(fields[f].empty() ||
             std::string("=+-@").find(fields[f][0]) == std::string::npos);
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
  check_csv(answer_csv(answer), answer.rows.size());
  expect(expat_accepts(answer_svg(answer)));
  expect(nlohmann::json::accept(answer_json(answer)));
  expect(nlohmann::json::accept(answer_geojson(answer)));
  expect(json_sequence(answer_geojsonseq(answer)));
  return 0;
}
