// VELMORAN: finds parishes in a national gazetteer by name and works out the
// distances between them.
#include "app/command_line.h"
#include "app/main_menu.h"
#include "app/startup_check.h"

int main(int argc, char** argv) {
  int status = 0;
  if (!command_line_says_run(argc, argv, &status)) return status;
  warn_about_gazetteer();
  return run_velmoran();
}
