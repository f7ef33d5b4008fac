/*
 * Turns a failure to open the gazetteer into a message and a result that ends the program, while a
 * failed read is only reported and the command goes on.
 */
#include "app/gazetteer_access.h"

#include <cstdio>
#include <cstdlib>

#include "console/pause.h"
#include "files/exit_status.h"
#include "files/standard_output.h"
#include "texts/message_text.h"

void report_out_of_memory() { print_error("%s", "Cannot malloc.\n"); }

void exit_out_of_memory() {
  report_out_of_memory();
  // A new-handler must not return here: operator new would then try the same allocation again.
  std::exit(STATUS_FATAL);
}

CommandEnd open_parish_file(GazetteerReader* reader) {
  OpenStatus status = open_gazetteer(reader, PARISH_FILE);
  if (status == OpenStatus::no_memory) {
    report_out_of_memory();
    return CommandEnd::fatal;
  }
  if (status == OpenStatus::missing) {
    print_error("%s", "\nERROR: Cannot open parish data file parish.dat\n");
    press_return();
    return CommandEnd::fatal;
  }
  return CommandEnd::done;
}

void report_read_error(const ReadResult& read) {
  if (!read.ok()) {
    print_error("%s", read_error_line(PARISH_FILE, read.error).c_str());
  }
}
