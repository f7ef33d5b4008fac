/*
 * Opens a gazetteer and refuses it at the first test it fails, in order of cost: the opening, the
 * size, then two bytes of its first record. A refusal after the opening leaves `reader` open for
 * the caller to deal with.
 */
#include "web_api/gazetteer_gate.h"

#include <cerrno>
#include <cstring>

#include "gazetteer/record.h"

bool open_checked_gazetteer(const std::string& path, GazetteerReader* reader,
                            std::string* message) {
  // Cleared so that a 0 after a failed opening means that no system call gave a reason, not that
  // an old error is reported.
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
  long size = reader->size();
  if (size == 0) {
    *message = path + ": the gazetteer is empty";
    return false;
  }
  // A file of 6705 bytes has 5 left over after 100 records.
  long left_over = size % RECORD_SIZE;
  if (left_over != 0) {
    *message = path + ": " + std::to_string(left_over) +
               " bytes left over: the size, " + std::to_string(size) +
               " bytes, is not a whole number of 67-byte records";
    return false;
  }
  // The first batch read shows a file of other records (LF line ends, other
  // widths) at its first record.
  bool cr_lf = false;
  // Returning false ends the scan after one batch. The size is by now a non-zero multiple of the
  // record size, so a full first record is there to look at.
  ReadResult read = scan_batches(reader, [&](const char* bytes, long) {
    cr_lf = bytes[RECORD_SIZE - 2] == '\r' && bytes[RECORD_SIZE - 1] == '\n';
    return false;
  });
  if (!read.ok()) {
    *message =
        path + ": cannot read the gazetteer: " + std::strerror(read.error);
    return false;
  }
  if (!cr_lf) {
    *message = path +
               ": record 0 does not end in CR LF: not a gazetteer of 67-byte "
               "records";
    return false;
  }
  return true;
}
