/*
 * Gets two parishes and prints the distance between them, or says it is unknown when either lacks
 * a grid position.
 */
#include "distance/parish_distance.h"

#include <cstdio>

#include "app/pause.h"
#include "app/settings.h"
#include "distance/grid_distance.h"
#include "search/search_dialogue.h"

void calculate_parish_distance(char* batch_buffer) {
  ParishList list = specify_parishes(batch_buffer, 2);
  if (list == nullptr) return;
  const Parish& first = *list;
  const Parish& second = *list->next;
  if (first.grid_known && second.grid_known) {
    double d = grid_distance(first, second);
    std::printf("Distance between two locations: %6.2f %s.\n", km_to_units(d),
                unit_label());
  } else {
    std::printf(
        "Distance between two locations: unknown (no grid position).\n");
  }
  // `first` and `second` refer into this list, so it is freed only after their last use.
  free_parish_list(list);
  press_return();
}
