#include "app/main_menu.h"

#include <cstdio>
#include <cstdlib>

#include "app/banner.h"
#include "app/chapman.h"
#include "app/config_menu.h"
#include "app/console_input.h"
#include "app/settings.h"
#include "app/terminal.h"
#include "distance/parish_distance.h"
#include "distance/surrounding.h"
#include "gazetteer/gazetteer_file.h"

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
  // The one read buffer of every sequential scan, kept for the whole run.
  char* batch_buffer = static_cast<char*>(std::malloc(READ_BATCH_BYTES));
  if (batch_buffer == nullptr) {
    std::fputs("Cannot malloc\n", stderr);
    return -1;
  }
  terminal_setup();
  reset_settings();
  for (;;) {
    int choice = main_menu();
    if (choice == 0) break;
    switch (choice) {
      case 1:
        list_surrounding_parishes(batch_buffer);
        break;
      case 2:
        calculate_parish_distance(batch_buffer);
        break;
      case 3:
        configuration_menu();
        break;
      case 4:
        show_chapman_codes();
        break;
    }
  }
  std::free(batch_buffer);
  return 0;
}
