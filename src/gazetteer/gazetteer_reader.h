// Reading parish.dat: a reader that owns the open file and the buffer of its
// batch reads, reads one record by its index, and scans the whole file in
// large batches. The file is only ever read; each read says how it ended.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gazetteer/parish.h"
#include "gazetteer/record.h"

constexpr const char* PARISH_FILE = "parish.dat";
constexpr long READ_BATCH_BYTES = 134000;  // 2,000 records

enum class OpenStatus { opened, missing, no_memory };

// How a scan or search of the gazetteer ended. A read that fails ends it as
// the end of the file does, so what was handed on before it stands, but the
// list is not the whole answer: every caller must look.
struct [[nodiscard]] ReadResult {
  int error = 0;  // errno of the read that failed; 0 when none failed
  bool ok() const { return error == 0; }
};

// One record read by its index.
struct [[nodiscard]] RecordRead {
  bool whole = false;  // a whole record was decoded into the parish
  int error = 0;       // errno of a read that failed, else 0
};

// Gets the bytes of whole records only, and returns false to stop.
using BatchSink = std::function<bool(const char* bytes, long length)>;

// Gets the bytes of each record that a search or a scan reads for itself
// (decodes, or finds a coordinate of without digits) and its index (from
// 0), in the order they are read, before the record is used; returns
// false to end the search there, as the end of the file would. Empty: the
// records are used as they are.
using RecordCheck = std::function<bool(const char* record, long index)>;

class GazetteerReader;

// Opens `path` (a regular file only; anything else is missing) and takes
// its batch buffer from the heap.
OpenStatus open_gazetteer(GazetteerReader* reader,
                          const char* path = PARISH_FILE);

// Reads record `index` (from 0) with one positioned read and decodes it into
// `parish`. Not whole, with `parish` untouched, when the read does not
// deliver a whole record (past the end, a torn record, a read error).
[[nodiscard]] RecordRead read_record(GazetteerReader* reader, long index,
                                     Parish* parish);

// Reads the RECORD_SIZE bytes of record `index` as they stand, line end
// included, into `record`; not whole when fewer arrive.
[[nodiscard]] RecordRead read_record_bytes(GazetteerReader* reader, long index,
                                           char* record);

// Reads the whole file into memory, when it has at most `max_bytes`, so
// that every later read and scan of `reader` comes from there: for many
// searches in a row. False, with the reader reading the file as before,
// when it is bigger or cannot be read whole.
bool hold_in_memory(GazetteerReader* reader, long long max_bytes);

// Hands the file from its start to its end to `on_batch` in reads of up to
// READ_BATCH_BYTES (whole records only); a torn last record is not handed
// on. A failing read ends the scan as the end of the file does, and so does
// a file that ends before the records it held when it was opened: that scan
// fails with EIO, so that a file cut short while it is read never passes
// for a whole one.
[[nodiscard]] ReadResult scan_batches(GazetteerReader* reader,
                                      const BatchSink& on_batch);

// An open gazetteer. The descriptor is closed when the reader goes.
class GazetteerReader {
 public:
  GazetteerReader() = default;
  ~GazetteerReader();
  GazetteerReader(const GazetteerReader&) = delete;
  GazetteerReader& operator=(const GazetteerReader&) = delete;

  // Whole records: the size at opening divided by RECORD_SIZE.
  long record_count() const { return record_count_; }
  // Bytes at opening.
  long long size() const { return size_; }
  // During a scan: the index (from 0) of the first record of the batch
  // being handed on, so that a record's number can be told from its offset.
  long batch_first_record() const { return batch_first_; }

 private:
  friend OpenStatus open_gazetteer(GazetteerReader*, const char*);
  friend RecordRead read_record(GazetteerReader*, long, Parish*);
  friend RecordRead read_record_bytes(GazetteerReader*, long, char*);
  friend bool hold_in_memory(GazetteerReader*, long long);
  friend long read_at(GazetteerReader*, char*, long, long, int*);
  friend ReadResult scan_batches(GazetteerReader*, const BatchSink&);
  friend struct GazetteerReaderTesting;  // gazetteer_reader_testing.h

  int fd_ = -1;
  long record_count_ = 0;
  long long size_ = 0;
  long batch_first_ = 0;
  bool held_ = false;  // the file's bytes are in whole_
  std::string whole_;
  std::unique_ptr<char[]> batch_;  // READ_BATCH_BYTES, for the scans
  long records_read_ = 0;          // read_record calls, for the tests
  long long fail_at_ = -1;         // for the tests: a read of this byte fails
};

// The number (from 1) of the record at `offset` of the batch being scanned.
inline long record_number(const GazetteerReader& reader, long offset) {
  return reader.batch_first_record() + offset / RECORD_SIZE + 1;
}

// Hands every record of the file, decoded, to `step` in file order; `step`
// returns true to go on and false to stop the scan at once.
template <typename Step>
[[nodiscard]] ReadResult scan_gazetteer(GazetteerReader* reader, Step step) {
  Parish working{};
  return scan_batches(reader, [&](const char* bytes, long length) {
    for (long offset = 0; offset < length; offset += RECORD_SIZE) {
      decode_record(bytes + offset, &working);
      working.record = record_number(*reader, offset);
      if (!step(static_cast<const Parish&>(working))) return false;
    }
    return true;
  });
}
