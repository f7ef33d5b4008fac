// Fuzz target: checking an arbitrary gazetteer file. The check must count
// the whole records and name each problem with its file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "expect.h"
#include "gazetteer/record.h"
#include "gazetteer_files/gazetteer_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckReport report = check_gazetteer(bytes, "parish.dat");
  expect(report.records == static_cast<long>(size) / RECORD_SIZE);
  for (const std::string& problem : report.problems) {
    expect(problem.rfind("parish.dat", 0) == 0);
  }
  return 0;
}
