#include "gazetteer/gazetteer_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "gazetteer/data_file.h"

namespace {

// Reads until `size` bytes have arrived, the file ends or a read fails, so
// that a batch or a record is never cut short by an interrupted read.
long pread_fully(GazetteerReader* reader, char* dest, long size, long offset) {
  long total = 0;
  while (total < size) {
    ssize_t got =
        ::pread(reader->fd, dest + total, static_cast<size_t>(size - total),
                static_cast<off_t>(offset + total));
    if (got < 0) {
      if (errno == EINTR) continue;
      if (reader->read_error == 0) reader->read_error = errno;
      return -1;
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

GazetteerReader::~GazetteerReader() {
  if (fd >= 0) ::close(fd);
}

OpenStatus open_gazetteer(GazetteerReader* reader, const char* path) {
  int fd = open_data_file(path);
  if (fd < 0) return OpenStatus::missing;
  reader->fd = fd;
  struct stat st;
  reader->record_count = ::fstat(fd, &st) == 0 && st.st_size > 0
                             ? static_cast<long>(st.st_size / RECORD_SIZE)
                             : 0;
  reader->batch.reset(new (std::nothrow) char[READ_BATCH_BYTES]);
  if (!reader->batch) return OpenStatus::no_memory;
  return OpenStatus::opened;
}

bool read_record(GazetteerReader* reader, long index, Parish* parish) {
  ++reader->records_read;
  char record[RECORD_SIZE];
  if (index < 0 || pread_fully(reader, record, RECORD_SIZE,
                               index * RECORD_SIZE) != RECORD_SIZE) {
    return false;
  }
  decode_record(record, parish);
  return true;
}

long read_batch_at(GazetteerReader* reader, long offset) {
  return pread_fully(reader, reader->batch.get(), READ_BATCH_BYTES, offset);
}
