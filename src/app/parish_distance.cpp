/*
 * Lets the user choose two parishes, then prints the distance between them or a line saying it is
 * unknown, and pauses. Only a fatal search ends the program; a choice given up returns to the menu
 * without a pause.
 */
#include "app/parish_distance.h"

#include <cstdio>
#include <vector>

#include "app/search_dialogue.h"
#include "app/settings.h"
#include "console/pause.h"
#include "gazetteer/grid_distance.h"
#include "texts/heading_text.h"

CommandEnd calculate_parish_distance() {
  std::vector<Parish> parishes;
  SearchOutcome outcome = specify_parishes(2, &parishes);
  if (outcome == SearchOutcome::fatal) return CommandEnd::fatal;
  if (outcome != SearchOutcome::chosen) return CommandEnd::done;
  const Parish& first = parishes[0];
  const Parish& second = parishes[1];
  // A distance needs both grid positions, so one unknown is enough to rule it out.
  if (first.grid_known && second.grid_known) {
    double d = grid_distance(first, second);
    std::fputs(distance_line(d, settings.distance_units).c_str(), stdout);
  } else {
    std::fputs(unknown_distance_line().c_str(), stdout);
  }
  press_return();
  return CommandEnd::done;
}
