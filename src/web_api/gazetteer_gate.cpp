#include "web_api/gazetteer_gate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "gazetteer/record.h"

namespace {

bool ends_in_cr_lf(int fd, long index) {
  char end[2] = {};
  off_t at = static_cast<off_t>((index + 1) * RECORD_SIZE - 2);
  return pread(fd, end, 2, at) == 2 && end[0] == '\r' && end[1] == '\n';
}

}  // namespace

bool open_checked_gazetteer(const std::string& path, GazetteerReader* reader,
                            std::string* message) {
  errno = 0;
  OpenStatus opened = open_gazetteer(reader, path.c_str());
  if (opened == OpenStatus::no_memory) {
    *message = "out of memory";
    return false;
  }
  if (opened != OpenStatus::opened) {
    *message = path + ": cannot open the gazetteer: " +
               (errno != 0 ? std::strerror(errno) : "not a regular file");
    return false;
  }
  struct stat info {};
  if (fstat(reader->fd, &info) != 0) {
    *message = path + ": cannot read the gazetteer: " + std::strerror(errno);
    return false;
  }
  long size = static_cast<long>(info.st_size);
  if (size == 0) {
    *message = path + ": the gazetteer is empty";
    return false;
  }
  long left_over = size % RECORD_SIZE;
  if (left_over != 0) {
    *message = path + ": " + std::to_string(left_over) +
               " bytes left over: the size, " + std::to_string(size) +
               " bytes, is not a whole number of 67-byte records";
    return false;
  }
  long last = size / RECORD_SIZE - 1;
  for (long index : {0L, last}) {
    if (!ends_in_cr_lf(reader->fd, index)) {
      *message = path + ": record " + std::to_string(index) +
                 " does not end in CR LF: not a gazetteer of 67-byte records";
      return false;
    }
  }
  return true;
}
