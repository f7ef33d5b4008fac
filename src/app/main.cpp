// VELMORAN: finds parishes in a national gazetteer by name and works out the
// distances between them.
#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/startup_check.h"
#include "console/standard_streams.h"
#include "files/exit_status.h"
#include "files/standard_output.h"

int main(int argc, char** argv) {
  guard_standard_descriptors();
  buffer_standard_output();
  int status = STATUS_DONE;
  if (command_line_says_run(argc, argv, &status)) {
    warn_about_gazetteer();
    status = run_velmoran();
  }
  return check_standard_output("velmoran", status, STATUS_FATAL);
}
