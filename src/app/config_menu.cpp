#include "app/config_menu.h"

#include <cstdio>

#include "app/console_input.h"
#include "app/settings.h"

void configuration_menu() {
  for (;;) {
    std::printf("\n       Configuration Menu\n");
    std::printf("       ==================\n\n");
    std::printf("    1) Screen scrolling [%s]\n",
                settings.screen_scrolling ? "on" : "off");
    std::printf("    2) Sort new lists by [%s]\n",
                settings.sort_by_distance ? "distance" : "alphabetical order");
    std::printf("    3) Units of distance [%s]\n", unit_label());
    std::printf("    4) Previous menu\n\n");
    std::printf("Please choose option 1-3 to change : ");
    bool ended = false;
    int choice = ask_choice(1, 4, &ended);
    // Ended input leaves as 4 does, so the menu is never written in a loop.
    if (ended || choice == 4) return;
    if (choice == 1) {
      settings.screen_scrolling = settings.screen_scrolling ? 0 : 1;
    } else if (choice == 2) {
      settings.sort_by_distance = settings.sort_by_distance ? 0 : 1;
    } else if (choice == 3) {
      settings.distance_units =
          settings.distance_units == UNITS_MILES ? UNITS_KM : UNITS_MILES;
    }
  }
}
