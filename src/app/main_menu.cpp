#include "app/main_menu.h"

#include <cstdio>
#include <memory>
#include <new>

#include "app/banner.h"
#include "app/chapman.h"
#include "app/config_menu.h"
#include "app/gazetteer_access.h"
#include "app/parish_distance.h"
#include "app/settings.h"
#include "app/surrounding.h"
#include "console/input.h"
#include "console/terminal.h"
#include "files/exit_status.h"
#include "files/standard_output.h"
#include "gazetteer/gazetteer_reader.h"

int main_menu() {
  std::printf("\n\n");
  print_banner(stdout);
  std::printf("%38s", "(1) List surrounding parishes    ");
  std::printf("%25s\n", "(3) Configuration menu           ");
  std::printf("%38s", "(2) Calculate parish distances   ");
  std::printf("%25s\n\n", "(4) Show list of Chapman codes   ");
  std::printf("Choose option 1 to 4, (0 to exit program) : ");
  std::fflush(stdout);
  return ask_choice(1, 4);
}

int run_velmoran() {
  // A heap that cannot even supply the batch buffer of a scan is told so
  // before the first menu.
  if (!std::unique_ptr<char[]>(new (std::nothrow) char[READ_BATCH_BYTES])) {
    print_error("%s", "Cannot malloc\n");
    return STATUS_FATAL;
  }
  // Every later allocation that fails (a list of parishes that outgrows the
  // heap) ends the program with the same words.
  std::set_new_handler(exit_out_of_memory);
  terminal_setup();
  reset_settings();
  for (;;) {
    int choice = main_menu();
    if (choice == 0) break;
    switch (choice) {
      case 1:
        if (list_surrounding_parishes() == CommandEnd::fatal) {
          return STATUS_FATAL;
        }
        break;
      case 2:
        if (calculate_parish_distance() == CommandEnd::fatal) {
          return STATUS_FATAL;
        }
        break;
      case 3:
        configuration_menu();
        break;
      case 4:
        show_chapman_codes();
        break;
    }
  }
  return STATUS_DONE;
}
