// Reading parish.dat: a reader that owns the open file and the buffer of its
// batch reads, reads one record by its index, and scans the whole file in
// large batches. The file is only ever read; read errors are kept, not shown.
#pragma once

#include <memory>

#include "gazetteer/parish.h"
#include "gazetteer/record.h"

constexpr const char* PARISH_FILE = "parish.dat";
constexpr long READ_BATCH_BYTES = 134000;  // 2,000 records

enum class OpenStatus { opened, missing, no_memory };

// An open gazetteer. The descriptor is closed when the reader goes.
struct GazetteerReader {
  int fd = -1;
  long record_count = 0;  // whole records: the size divided by RECORD_SIZE
  std::unique_ptr<char[]> batch;  // READ_BATCH_BYTES, for the scans
  int read_error = 0;             // errno of the first read that failed, else 0
  long records_read = 0;  // read_record calls, for the tests of the searches

  GazetteerReader() = default;
  ~GazetteerReader();
  GazetteerReader(const GazetteerReader&) = delete;
  GazetteerReader& operator=(const GazetteerReader&) = delete;
};

// Opens `path` (a regular file only; anything else is missing) and takes
// its batch buffer from the heap.
OpenStatus open_gazetteer(GazetteerReader* reader,
                          const char* path = PARISH_FILE);

// Reads record `index` (from 0) with one positioned read and decodes it into
// `parish`. False, with `parish` untouched, when the read does not deliver a
// whole record (past the end, a torn record, a read error).
bool read_record(GazetteerReader* reader, long index, Parish* parish);

// Hands the file from its start to its end to `on_batch` in reads of up to
// READ_BATCH_BYTES: `on_batch(bytes, length)` gets whole records only, and
// returns false to stop. A torn last record is not handed on. A failing read
// ends the scan as the end of the file does and is kept in read_error.
template <typename OnBatch>
void scan_batches(GazetteerReader* reader, OnBatch on_batch);

// Hands every record of the file, decoded, to `step` in file order; `step`
// returns true to go on and false to stop the scan at once.
template <typename Step>
void scan_gazetteer(GazetteerReader* reader, Step step) {
  Parish working{};
  scan_batches(reader, [&](const char* bytes, long length) {
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      decode_record(bytes + offset, &working);
      if (!step(static_cast<const Parish&>(working))) return false;
    }
    return true;
  });
}

// One read of up to READ_BATCH_BYTES at `offset` into the batch buffer,
// retried until the bytes arrive, the file ends or a read fails. Returns the
// bytes read, or -1 on an error (kept in read_error).
long read_batch_at(GazetteerReader* reader, long offset);

template <typename OnBatch>
void scan_batches(GazetteerReader* reader, OnBatch on_batch) {
  long offset = 0;
  for (;;) {
    long got = read_batch_at(reader, offset);
    if (got <= 0) return;
    long whole = got - got % RECORD_SIZE;
    if (whole > 0 &&
        !on_batch(static_cast<const char*>(reader->batch.get()), whole)) {
      return;
    }
    if (whole != got) return;  // a torn last record: the end of the data
    offset += got;
  }
}
