#include "gazetteer/gazetteer_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "gazetteer/data_file.h"

namespace {

// Reads until `size` bytes have arrived, the file ends or a read fails, so
// that a batch or a record is never cut short by an interrupted read.
// Returns the bytes read, or -1 with the reason in `error`.
long pread_fully(int fd, char* dest, long size, long offset, int* error) {
  long total = 0;
  while (total < size) {
    ssize_t got = ::pread(fd, dest + total, static_cast<size_t>(size - total),
                          static_cast<off_t>(offset + total));
    if (got < 0) {
      if (errno == EINTR) continue;
      *error = errno;
      return -1;
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

GazetteerReader::~GazetteerReader() {
  if (fd_ >= 0) ::close(fd_);
}

OpenStatus open_gazetteer(GazetteerReader* reader, const char* path) {
  int fd = open_data_file(path);
  if (fd < 0) return OpenStatus::missing;
  reader->fd_ = fd;
  struct stat st;
  reader->size_ = ::fstat(fd, &st) == 0 && st.st_size > 0
                      ? static_cast<long long>(st.st_size)
                      : 0;
  reader->record_count_ = static_cast<long>(reader->size_ / RECORD_SIZE);
  reader->batch_.reset(new (std::nothrow) char[READ_BATCH_BYTES]);
  if (!reader->batch_) return OpenStatus::no_memory;
  return OpenStatus::opened;
}

RecordRead read_record_bytes(GazetteerReader* reader, long index,
                             char* record) {
  RecordRead result;
  result.whole = index >= 0 &&
                 pread_fully(reader->fd_, record, RECORD_SIZE,
                             index * RECORD_SIZE, &result.error) == RECORD_SIZE;
  return result;
}

RecordRead read_record(GazetteerReader* reader, long index, Parish* parish) {
  ++reader->records_read_;
  char record[RECORD_SIZE];
  RecordRead result = read_record_bytes(reader, index, record);
  if (result.whole) {
    decode_record(record, parish);
    parish->record = index + 1;
  }
  return result;
}

ReadResult scan_batches(GazetteerReader* reader, const BatchSink& on_batch) {
  ReadResult result;
  char* batch = reader->batch_.get();
  long offset = 0;
  for (;;) {
    long got = pread_fully(reader->fd_, batch, READ_BATCH_BYTES, offset,
                           &result.error);
    if (got <= 0) return result;
    long whole = got - got % RECORD_SIZE;
    reader->batch_first_ = offset / RECORD_SIZE;
    if (whole > 0 && !on_batch(batch, whole)) return result;
    if (whole != got) return result;  // a torn last record: the end of the data
    offset += got;
  }
}
