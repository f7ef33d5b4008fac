#include "gazetteer/gazetteer_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "app/pause.h"

namespace {

// The bytes of the most recent indexed read; all zero before the first.
char record_buffer[RECORD_SIZE];
long record_reads = 0;

// Reads until `size` bytes have arrived, the file ends or an error occurs, so
// that a batch or record is never cut short by an interrupted read.
long read_fully(int fd, char* dest, long size) {
  long total = 0;
  while (total < size) {
    ssize_t got = ::read(fd, dest + total, size - total);
    if (got < 0) {
      if (errno == EINTR) continue;
      return total > 0 ? total : -1;
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}

}  // namespace

int open_gazetteer() {
  int fd = ::open(PARISH_FILE, O_RDONLY | O_CLOEXEC);
  // A directory opens read-only but holds no records: it counts as missing.
  struct stat st;
  if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void fail_missing_gazetteer() {
  std::fputs("\nERROR: Cannot open parish data file parish.dat\n", stderr);
  press_return();
  std::exit(-1);
}

void close_gazetteer(int fd) {
  if (fd >= 0) ::close(fd);
}

long gazetteer_record_count(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size < 0) return 0;
  return static_cast<long>(st.st_size / RECORD_SIZE);
}

bool read_record(int fd, Parish* parish, long index) {
  ++record_reads;
  if (::lseek(fd, static_cast<off_t>(index) * RECORD_SIZE, SEEK_SET) < 0) {
    return false;
  }
  if (read_fully(fd, record_buffer, RECORD_SIZE) != RECORD_SIZE) return false;
  decode_record(record_buffer, parish);
  return true;
}

long read_batch(int fd, char* batch_buffer) {
  return read_fully(fd, batch_buffer, READ_BATCH_BYTES);
}

long indexed_read_count() { return record_reads; }
