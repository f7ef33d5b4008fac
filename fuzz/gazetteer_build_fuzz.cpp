// Fuzz target: building a gazetteer from an arbitrary places table. A table
// that builds without messages must give whole records, sorted, that the
// check finds nothing wrong with; one whose only messages are warnings
// gives a file in which the check finds just the map references warned
// about.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "expect.h"
#include "gazetteer/record.h"
#include "gazetteer_files/gazetteer_build.h"
#include "gazetteer_files/gazetteer_check.h"

namespace {

long map_ref_warnings(const BuiltGazetteer& built) {
  long count = 0;
  for (const std::string& warning : warning_texts(built)) {
    if (warning.find(": warning: map_ref \"") != std::string::npos) ++count;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One transliterator for every input: opening ICU's takes milliseconds.
  static AsciiSpeller speller;
  const std::string csv(reinterpret_cast<const char*>(data), size);
  BuiltGazetteer built = build_gazetteer(csv, "places.csv", &speller);
  if (built.problems != 0) return 0;
  expect(built.content.size() ==
         static_cast<size_t>(built.records) * RECORD_SIZE);
  for (long i = 1; i < built.records; ++i) {
    const char* before = built.content.data() + (i - 1) * RECORD_SIZE;
    const char* after = before + RECORD_SIZE;
    expect(std::memcmp(before, after, NAME_WIDTH) <= 0);
  }
  CheckReport report = check_gazetteer(built.content, "parish.dat");
  expect(report.records == built.records);
  expect(static_cast<long>(report.problems.size()) == map_ref_warnings(built));
  if (warning_texts(built).empty()) expect(report.problems.empty());
  return 0;
}
