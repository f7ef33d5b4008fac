#include "gedcom/gedcom_file.h"

GedcomRead read_gedcom(std::string_view bytes) {
  GedcomRead read;
  if (bytes.empty()) {
    read.status = GedcomStatus::empty;
    read.message = "the file is empty";
  }
  return read;
}
