/*
 * Shows the shared settings and changes them in place, so code that reads them afterwards follows
 * the new values. Each pass prints the current values again, which is how the user sees the effect
 * of a choice.
 */
#include "app/config_menu.h"

#include <cstdio>

#include "app/settings.h"
#include "console/input.h"
#include "texts/heading_text.h"

void configuration_menu() {
  for (;;) {
    std::printf("\n       Configuration Menu\n");
    std::printf("       ==================\n\n");
    std::printf("    1) Screen scrolling [%s]\n",
                settings.screen_scrolling ? "on" : "off");
    std::printf("    2) Sort new lists by [%s]\n",
                settings.sort_by_distance ? "distance" : "alphabetical order");
    std::printf("    3) Units of distance [%s]\n",
                unit_label(settings.distance_units));
    std::printf("    4) Previous menu\n\n");
    std::printf("Please choose option 1-3 to change : ");
    // Tells the two zeros of ask_choice apart: the end of input sets this, while a typed 0 leaves
    // it false and the menu is shown again.
    bool ended = false;
    int choice = ask_choice(1, 4, &ended);
    // Ended input leaves as 4 does, so the menu is never written in a loop.
    if (ended || choice == 4) return;
    if (choice == 1) {
      settings.screen_scrolling = !settings.screen_scrolling;
    } else if (choice == 2) {
      settings.sort_by_distance = !settings.sort_by_distance;
    } else if (choice == 3) {
      settings.distance_units =
          settings.distance_units == Unit::miles ? Unit::km : Unit::miles;
    }
  }
}
