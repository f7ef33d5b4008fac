// Hooks into a GazetteerReader for the tests only: how many records were
// read by index, the batch buffer, a reader made from any descriptor (one
// that cannot be read stands in for a failing disk), and a disk with one
// byte that cannot be read.
#pragma once

#include "gazetteer/gazetteer_reader.h"

struct GazetteerReaderTesting {
  static long records_read(const GazetteerReader& reader) {
    return reader.records_read_;
  }
  static const char* batch(const GazetteerReader& reader) {
    return reader.batch_.get();
  }
  // Gives `reader` the descriptor `fd`, as holding `record_count` records.
  static void adopt(GazetteerReader* reader, int fd, long record_count) {
    reader->fd_ = fd;
    reader->record_count_ = record_count;
    reader->batch_.reset(new char[READ_BATCH_BYTES]);
  }
  // Every later read that takes in byte `offset` fails with EIO; -1 for
  // none.
  static void fail_reads_of(GazetteerReader* reader, long long offset) {
    reader->fail_at_ = offset;
  }
};
