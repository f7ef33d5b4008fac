#include "app/gazetteer_access.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/pause.h"

void exit_out_of_memory() {
  std::fputs("Cannot malloc.\n", stderr);
  std::exit(255);
}

void open_gazetteer_or_exit(GazetteerReader* reader) {
  OpenStatus status = open_gazetteer(reader, PARISH_FILE);
  if (status == OpenStatus::no_memory) exit_out_of_memory();
  if (status == OpenStatus::missing) {
    std::fputs("\nERROR: Cannot open parish data file parish.dat\n", stderr);
    press_return();
    std::exit(255);
  }
}

void report_read_error(const GazetteerReader& reader) {
  if (reader.read_error != 0) {
    std::fprintf(stderr, "Error reading %s: %s\n", PARISH_FILE,
                 std::strerror(reader.read_error));
  }
}
