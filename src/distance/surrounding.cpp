/*
 * Asks for a parish and a radius, gathers the parishes within it and hands the list to the output
 * menu. Each early return comes before the list exists, so it has nothing to free.
 */
#include "distance/surrounding.h"

#include <cstdio>

#include "app/console_input.h"
#include "app/pause.h"
#include "app/settings.h"
#include "distance/distance_sort.h"
#include "distance/output_menu.h"
#include "distance/radius_scan.h"
#include "gazetteer/table.h"
#include "search/search_dialogue.h"

void list_surrounding_parishes(char* batch_buffer) {
  int type = search_menu();
  if (type == 0) return;
  Parish centre;
  if (search_for_parish(batch_buffer, &centre, type) != 1) return;
  if (!centre.grid_known) {
    std::printf("\nNo grid position is known for this parish.\n");
    press_return();
    return;
  }
  double radius = ask_distance();
  // Written this way round, a radius that is not a number returns too.
  if (!(radius > 0)) return;
  std::printf("\nParishes within %6.2f %s are :\n\n", km_to_units(radius),
              unit_label());
  ParishList list = scan_radius(batch_buffer, centre, radius);
  if (settings.sort_by_distance) {
    std::printf("\nSorting...\n");
    sort_list_by_distance(list, centre);
    std::printf("Sorted!\n\n");
    print_parish_table(stdout, list, &centre, DISTANCE);
  }
  press_return();
  output_menu(centre, list, radius);
  // Freed last, since the output menu is still given the list.
  free_parish_list(list);
}
