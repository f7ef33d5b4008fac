#include "app/parish_distance.h"

#include <cstdio>
#include <vector>

#include "app/search_dialogue.h"
#include "app/settings.h"
#include "console/pause.h"
#include "gazetteer/grid_distance.h"

CommandEnd calculate_parish_distance() {
  std::vector<Parish> parishes;
  SearchOutcome outcome = specify_parishes(2, &parishes);
  if (outcome == SearchOutcome::fatal) return CommandEnd::fatal;
  if (outcome != SearchOutcome::chosen) return CommandEnd::done;
  const Parish& first = parishes[0];
  const Parish& second = parishes[1];
  if (first.grid_known && second.grid_known) {
    double d = grid_distance(first, second);
    std::printf("Distance between two locations: %6.2f %s.\n",
                km_to_units(d, settings.distance_units),
                unit_label(settings.distance_units));
  } else {
    std::printf(
        "Distance between two locations: unknown (no grid position).\n");
  }
  press_return();
  return CommandEnd::done;
}
