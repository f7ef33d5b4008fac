#include "gazetteer/gazetteer_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

#include "base/data_file.h"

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
      // Bytes that arrived before the failure are not reported, so a caller never takes them for a
      // short read at the end of the file.
      return -1;
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

// Every read of the file goes through here: from the copy in memory when
// the reader holds one, else from the file.
long read_at(GazetteerReader* reader, char* dest, long size, long offset,
             int* error) {
  // The read fails only if its range covers byte fail_at_: with 134000, the first full batch
  // passes and the second fails. The default of -1 lies below every offset from 0 up.
  if (reader->fail_at_ >= offset && reader->fail_at_ < offset + size) {
    *error = EIO;
    return -1;
  }
  if (!reader->held_) {
    return pread_fully(reader->fd_, dest, size, offset, error);
  }
  long length = static_cast<long>(reader->whole_.size());
  // Matches what the file gives at its end, and keeps length - offset from going negative and
  // turning into a huge size for memcpy.
  if (offset >= length) return 0;
  long got = std::min(size, length - offset);
  std::memcpy(dest, reader->whole_.data() + offset, static_cast<size_t>(got));
  return got;
}

bool hold_in_memory(GazetteerReader* reader, long long max_bytes) {
  if (reader->held_) return true;
  if (reader->size_ > max_bytes) return false;
  std::string whole(static_cast<size_t>(reader->size_), '\0');
  int error = 0;
  long got = pread_fully(reader->fd_, whole.data(),
                         static_cast<long>(whole.size()), 0, &error);
  // A file that has shrunk since it was opened comes up short here. The bytes are still in a local
  // string, so the reader stays as it was.
  if (got != static_cast<long>(whole.size())) return false;
  reader->whole_ = std::move(whole);
  reader->held_ = true;
  return true;
}

GazetteerReader::~GazetteerReader() {
  if (fd_ >= 0) ::close(fd_);
}

OpenStatus open_gazetteer(GazetteerReader* reader, const char* path) {
  int fd = open_data_file(path);
  if (fd < 0) return OpenStatus::missing;
  // From here the reader owns the descriptor, so its destructor closes it even when the buffer
  // below cannot be had.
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
  // The index is tested first, so a negative one is not whole but leaves error at 0, just as a
  // read past the end does.
  result.whole =
      index >= 0 && read_at(reader, record, RECORD_SIZE, index * RECORD_SIZE,
                            &result.error) == RECORD_SIZE;
  return result;
}

RecordRead read_record(GazetteerReader* reader, long index, Parish* parish) {
  ++reader->records_read_;
  // A buffer of its own leaves the batch buffer alone, and the parish is written only once a whole
  // record is there.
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
  // The file ends where it ended at opening: one cut short while it was
  // read (truncated in place by another program) would give a list that
  // looks whole but is not, so it fails as a read does.
  const long long end =
      static_cast<long long>(reader->record_count_) * RECORD_SIZE;
  for (;;) {
    long got = read_at(reader, batch, READ_BATCH_BYTES, offset, &result.error);
    if (got <= 0) break;
    long whole = got - got % RECORD_SIZE;
    reader->batch_first_ = offset / RECORD_SIZE;
    if (whole > 0 && !on_batch(batch, whole)) return result;
    offset += whole;
    if (whole != got) break;  // a torn last record: the end of the data
  }
  if (result.ok() && offset < end) result.error = EIO;
  return result;
}
