// Fuzz target: the places table reader over arbitrary text. Records and
// problems come in line order, within the text's lines, and the fields of a
// record hold no more bytes than the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "expect.h"
#include "gazetteer_files/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  long lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  std::vector<CsvProblem> problems;
  std::vector<CsvRecord> records = parse_csv(text, &problems);
  long previous = 0;
  for (const CsvRecord& record : records) {
    expect(record.line > previous && record.line <= lines);
    expect(!record.fields.empty());
    size_t bytes = 0;
    for (const std::string& field : record.fields) bytes += field.size();
    expect(bytes <= text.size());
    previous = record.line;
  }
  previous = 0;
  for (const CsvProblem& problem : problems) {
    expect(problem.line > previous && problem.line <= lines);
    expect(!problem.what.empty());
    previous = problem.line;
  }
  return 0;
}
