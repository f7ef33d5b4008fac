/*
 * Judges an open gazetteer by its size first, then by the line ends of its first and last records,
 * and returns at the first fault found. The size tests must come first, because the index of the
 * last record means little for an empty or torn file.
 */
#include "gazetteer/gazetteer_shape.h"

#include <cstring>

namespace {

GazetteerShape fault(ShapeFault kind, std::string message) {
  return {kind, std::move(message)};
}

bool ends_in_cr_lf(const char* record) {
  return record[LINE_END_OFFSET] == '\r' && record[LINE_END_OFFSET + 1] == '\n';
}

}  // namespace

GazetteerShape gazetteer_shape(GazetteerReader* reader,
                               const std::string& label) {
  const std::string check = "; try velmoran-gazetteer check " + label;
  long long size = reader->size();
  if (size == 0) {
    return fault(ShapeFault::empty,
                 label + " is empty: it holds no parish to find");
  }
  if (size % RECORD_SIZE != 0) {
    return fault(ShapeFault::torn,
                 label + " has " + std::to_string(size) +
                     " bytes, not a whole number of 67-byte records" + check);
  }
  long last = reader->record_count() - 1;
  for (long index : {0L, last}) {
    char record[RECORD_SIZE];
    RecordRead read = read_record_bytes(reader, index, record);
    if (!read.whole) {
      return fault(
          ShapeFault::unreadable,
          label + ": cannot read the gazetteer: " +
              (read.error != 0 ? std::strerror(read.error) : "it ended early"));
    }
    // The size alone is not enough: 67 records of 66 bytes, with LF for CR LF, make 4,422 bytes,
    // which is also 66 times 67.
    if (!ends_in_cr_lf(record)) {
      return fault(ShapeFault::no_line_end,
                   label + ": its " + (index == 0 ? "first" : "last") +
                       " record does not end in CR LF, as every 67-byte "
                       "record of a gazetteer does" +
                       check);
    }
  }
  return {};
}
