// Fuzz target: decoding a gazetteer record from arbitrary bytes. A decoded
// record must hold terminated fields and coordinates that four characters
// can show, and must come back the same through encoding and decoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "expect.h"
#include "gazetteer/parish.h"
#include "gazetteer/record.h"

namespace {

bool terminated(const char* field, int width) {
  return std::memchr(field, '\0', static_cast<size_t>(width) + 1) != nullptr;
}

// `decoded` padded with spaces to `width`, as encoding writes it, compared
// with `again`.
bool same_padded(const char* decoded, const char* again, int width) {
  size_t n = std::strlen(decoded);
  for (size_t i = 0; i < static_cast<size_t>(width); ++i) {
    char want = i < n ? decoded[i] : ' ';
    if (again[i] != want) return false;
  }
  return again[width] == '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every record of the input, the last one padded with spaces.
  for (size_t start = 0; start == 0 || start < size; start += RECORD_SIZE) {
    char record[RECORD_SIZE];
    std::memset(record, ' ', sizeof record);
    size_t n = size - start < sizeof record ? size - start : sizeof record;
    if (n > 0) std::memcpy(record, data + start, n);

    Parish parish;
    std::memset(&parish, 0x55, sizeof parish);
    decode_record(record, &parish);
    expect(terminated(parish.name, NAME_WIDTH));
    expect(terminated(parish.county, COUNTY_WIDTH));
    expect(terminated(parish.county2, COUNTY_WIDTH));
    expect(terminated(parish.map_ref, MAP_REF_WIDTH));
    if (parish.grid_known) {
      expect(parish.grid_x >= -999 && parish.grid_x <= 9999);
      expect(parish.grid_y >= -999 && parish.grid_y <= 9999);
    } else {
      expect(parish.grid_x == 0 && parish.grid_y == 0);
    }

    char encoded[RECORD_SIZE];
    encode_record(parish, encoded);
    expect(encoded[RECORD_SIZE - 2] == '\r' &&
           encoded[RECORD_SIZE - 1] == '\n');
    Parish again;
    decode_record(encoded, &again);
    expect(same_padded(parish.name, again.name, NAME_WIDTH));
    expect(same_padded(parish.county, again.county, COUNTY_WIDTH));
    expect(same_padded(parish.county2, again.county2, COUNTY_WIDTH));
    expect(same_padded(parish.map_ref, again.map_ref, MAP_REF_WIDTH));
    expect(again.grid_known == parish.grid_known);
    expect(again.grid_x == parish.grid_x && again.grid_y == parish.grid_y);
    if (size == 0) break;
  }
  return 0;
}
