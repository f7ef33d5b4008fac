// VELMORAN: finds parishes in a national gazetteer by name and works out the
// distances between them.
#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/startup_check.h"
#include "console/standard_streams.h"

int main(int argc, char** argv) {
  guard_standard_descriptors();
  int status = 0;
  if (!command_line_says_run(argc, argv, &status)) {
    return check_standard_output(status);
  }
  warn_about_gazetteer();
  return check_standard_output(run_velmoran());
}
