/*
 * Repeats a menu over one finished list, which can be shown or written any number of times without
 * a new search. The settings are read afresh each time the table is printed, so a change made in
 * the configuration menu shows in the next output to the screen. The radius is needed only by the
 * report file.
 */
#include "app/output_menu.h"

#include <cstdio>

#include "app/config_menu.h"
#include "app/report_file.h"
#include "app/settings.h"
#include "console/input.h"
#include "console/pause.h"
#include "console/table.h"

void output_menu(const Parish& centre, const std::vector<Parish>& list,
                 const std::vector<uint32_t>& order, double radius) {
  for (;;) {
    std::printf("\n        Output Menu\n");
    std::printf("        ============\n\n");
    std::printf("    (1) Output to screen\n");
    std::printf("    (2) Output to file\n");
    std::printf("    (3) Configuration menu\n");
    std::printf("    (4) Previous menu\n");
    std::printf("\nWhat next? (1 - 4) : ");
    std::fflush(stdout);
    int choice = ask_choice(1, 4);
    std::printf("\n");
    switch (choice) {
      case 1:
        print_parish_table(stdout, list, order, &centre, TableLayout::distance,
                           settings.distance_units, settings.screen_scrolling);
        press_return();
        break;
      case 2:
        write_report_file(list, order, centre, radius);
        break;
      case 3:
        configuration_menu();
        break;
      // Both 4 and 0 leave; ask_choice also gives 0 at the end of input, so the loop cannot run on
      // without answers.
      default:
        return;
    }
  }
}
