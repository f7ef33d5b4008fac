// Fuzz target: a gazetteer file of arbitrary bytes, written to a file and
// read as the program reads it: the sequential scan, reads by index, the
// name searches of every kind and the radius scan. Every scan must visit
// each whole record once, and every match it hands on must be one.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "distance/radius_scan.h"
#include "expect.h"
#include "gazetteer/gazetteer_reader.h"
#include "gazetteer/grid_distance.h"
#include "gazetteer/parish.h"
#include "search/parish_search.h"
#include "search/search_kind.h"

namespace {

std::string file_path() {
  return "/tmp/velmoran-fuzz-scan-" + std::to_string(getpid()) + ".dat";
}

bool write_bytes(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && written;
}

// A query of up to 99 bytes from the first record's name, as a user would
// type it, upper-cased.
void query_from(const uint8_t* data, size_t size, char* query) {
  size_t n = data == nullptr ? 0 : (size > 0 ? data[0] % 12 : 0);
  size_t i = 0;
  for (; i < n && i + 1 < size; ++i) {
    char c = static_cast<char>(data[i + 1]);
    if (c == '\0' || c == '\n') break;
    query[i] = c;
  }
  query[i] = '\0';
  upcase(query);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = file_path();
  if (!write_bytes(path, data, size)) return 0;
  GazetteerReader reader;
  if (open_gazetteer(&reader, path.c_str()) != OpenStatus::opened) return 0;
  expect(reader.record_count() == static_cast<long>(size) / RECORD_SIZE);

  long visited = 0;
  Parish first{};
  ReadResult read = scan_gazetteer(&reader, [&](const Parish& parish) {
    if (visited == 0) first = parish;
    ++visited;
    return true;
  });
  expect(visited == reader.record_count());
  expect(read.ok());

  for (long index : {0L, reader.record_count() / 2, reader.record_count() - 1,
                     reader.record_count()}) {
    Parish parish;
    RecordRead record = read_record(&reader, index, &parish);
    expect(record.whole == (index >= 0 && index < reader.record_count()));
    expect(record.error == 0);
  }

  char query[100];
  query_from(data, size, query);
  for (SearchType type : {SearchType::exact, SearchType::substring,
                          SearchType::start, SearchType::soundex}) {
    MatchFn matcher = matcher_for(type);
    long matches = 0;
    ReadResult found =
        find_parishes(&reader, type, query, [&](const Parish& parish) {
          expect(matcher(parish.name, query) == 0);
          ++matches;
        });
    expect(found.ok());
    expect(matches <= reader.record_count());
  }

  if (reader.record_count() > 0 && first.grid_known) {
    double radius = static_cast<double>(size % 5000) + 0.5;
    // The scan, which tests the raw coordinates before decoding, hands on
    // exactly the parishes that a test of every decoded record finds.
    long counted = 0;
    expect(scan_gazetteer(&reader, [&](const Parish& parish) {
             if (within_radius(parish, first, radius)) ++counted;
             return true;
           }).ok());
    long handed = 0;
    expect(scan_radius(&reader, first, radius,
                       [&](const Parish&, double distance) {
                         expect(std::isfinite(distance) && distance >= 0 &&
                                distance <= radius);
                         ++handed;
                         return true;
                       })
               .ok());
    expect(handed == counted);
    expect(handed >= 1);  // the centre itself
  }
  return 0;
}
