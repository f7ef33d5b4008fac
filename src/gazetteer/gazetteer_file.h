// Reading parish.dat: opening it, counting its records, reading one record by
// index into the process-wide record buffer, and scanning the whole file in
// large batches. The file is only ever read.
#pragma once

#include "gazetteer/parish.h"
#include "gazetteer/record.h"

constexpr const char* PARISH_FILE = "parish.dat";
constexpr int READ_BATCH_BYTES = 134000;  // 2,000 records

// Opens parish.dat in the current directory read-only; -1 when it cannot.
int open_gazetteer();
void close_gazetteer(int fd);

// Reports that parish.dat cannot be opened, pauses and ends the program with
// status 255; every command that needs the gazetteer stops the same way.
[[noreturn]] void fail_missing_gazetteer();

// The number of whole records in the open file: its size divided by
// RECORD_SIZE, rounded down. 0 when the size cannot be had.
long gazetteer_record_count(int fd);

// Reads record `index` (counted from 0) into the record buffer and decodes it
// into `parish`. Callers keep `index` within the file's record count; a read
// that does not deliver a whole record decodes nothing and returns false.
bool read_record(int fd, Parish* parish, long index);

// Reads up to READ_BATCH_BYTES from the current position into `batch_buffer`.
// Returns the bytes read: 0 at the end of the file, less than 0 on an error.
long read_batch(int fd, char* batch_buffer);

// Number of read_record calls since start-up; lets tests confirm that an
// indexed search never turns into a scan of the whole file.
long indexed_read_count();

// Reads the file from its current position to its end in batches and hands
// every whole record, decoded into `working`, to `step`, which returns true
// to go on and false to stop the scan at once. A final piece shorter than a
// record is not decoded.
template <typename Step>
void scan_gazetteer(int fd, char* batch_buffer, Parish* working, Step step) {
  for (;;) {
    long got = read_batch(fd, batch_buffer);
    if (got <= 0) return;
    for (long offset = 0; offset + RECORD_SIZE <= got; offset += RECORD_SIZE) {
      decode_record(batch_buffer + offset, working);
      if (!step(*working)) return;
    }
    if (got % RECORD_SIZE != 0) return;  // a torn last record: end of data
  }
}
