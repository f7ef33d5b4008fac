#include "app/surrounding.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/gazetteer_access.h"
#include "app/output_menu.h"
#include "app/search_dialogue.h"
#include "app/settings.h"
#include "base/large_pages.h"
#include "base/number_text.h"
#include "console/input.h"
#include "console/pause.h"
#include "console/table.h"
#include "distance/distance_order.h"
#include "distance/radius_scan.h"
#include "texts/heading_text.h"

namespace {

// The radius scan on the screen: every parish within the radius is printed
// as a distance row the moment it is found and collected with its distance.
// "c" at a pause stops pausing for this scan, "q" stops the scan after the
// current row.
CommandEnd show_radius_scan(const Parish& centre, double radius,
                            std::vector<Parish>* list,
                            std::vector<double>* distances) {
  GazetteerReader reader;
  if (open_parish_file(&reader) == CommandEnd::fatal) return CommandEnd::fatal;
  // Room for every record at once: the pages that no parish fills are never
  // touched, while a list grown step by step would hold twice its size in
  // memory at its last step.
  size_t most = static_cast<size_t>(reader.record_count());
  reserve_large(list, most);
  reserve_large(distances, most);
  print_table_header(stdout, TableLayout::distance);
  Pager pager =
      start_pager(settings.screen_scrolling, PagerKeys::stop_pausing_c_q);
  ReadResult read =
      scan_radius(&reader, centre, radius, [&](const Parish& parish, double d) {
        bool go_on = print_table_row(stdout, &pager, TableLayout::distance,
                                     parish, 0, d, settings.distance_units);
        list->push_back(parish);
        distances->push_back(d);
        return go_on;
      });
  report_read_error(read);
  print_table_footer(stdout, TableLayout::distance);
  return CommandEnd::done;
}

// The running count of the sort: each parish placed, from 1 to `count`, as
// "%4d" writes it, with nothing between them, and a line end. The numbers
// are formatted into a block that is written whole when full: a call of
// printf for each of a million numbers takes nearly as long as the sort.
void print_running_count(size_t count) {
  constexpr size_t MOST_CHARACTERS = 11;  // of one number, at any width
  char block[4096];
  size_t used = 0;
  for (size_t placed = 1; placed <= count; ++placed) {
    if (used + MOST_CHARACTERS > sizeof block) {
      std::fwrite(block, 1, used, stdout);
      used = 0;
    }
    char* end =
        write_whole_number(block + used, static_cast<int32_t>(placed), 4);
    used = static_cast<size_t>(end - block);
  }
  std::fwrite(block, 1, used, stdout);
  std::printf("\n");
  std::fflush(stdout);
}

// Sorts the list by distance and shows it, its length and the count of
// placed parishes first; fatal when the heap cannot supply the sort. The
// list itself stays as the scan left it, and its order is left in `order`.
CommandEnd sort_and_show(const Parish& centre, const std::vector<Parish>& list,
                         std::vector<double>* distances,
                         std::vector<uint32_t>* order) {
  std::printf("\nSorting...\n");
  std::printf("Number of parishes : %d\n", static_cast<int>(list.size()));
  std::fflush(stdout);
  if (!distance_order(*distances, order)) {
    report_out_of_memory();
    return CommandEnd::fatal;
  }
  // Only the order is needed from here on; the tables work the distances
  // out again as they write each row.
  std::vector<double>().swap(*distances);
  print_running_count(list.size());
  std::printf("Sorted!\n\n");
  print_parish_table(stdout, list, *order, &centre, TableLayout::distance,
                     settings.distance_units, settings.screen_scrolling);
  return CommandEnd::done;
}

}  // namespace

CommandEnd list_surrounding_parishes() {
  SearchType type;
  if (!search_menu(&type)) return CommandEnd::done;
  Parish centre;
  SearchOutcome outcome = search_for_parish(&centre, type);
  if (outcome == SearchOutcome::fatal) return CommandEnd::fatal;
  if (outcome != SearchOutcome::chosen) return CommandEnd::done;
  if (!centre.grid_known) {
    std::printf("\nNo grid position is known for this parish.\n");
    press_return();
    return CommandEnd::done;
  }
  double radius = ask_distance(settings.distance_units);
  if (!(radius > 0)) return CommandEnd::done;
  std::printf("\n%s",
              screen_radius_heading(radius, settings.distance_units).c_str());
  std::vector<Parish> list;
  std::vector<double> distances;
  if (show_radius_scan(centre, radius, &list, &distances) ==
      CommandEnd::fatal) {
    return CommandEnd::fatal;
  }
  std::vector<uint32_t> order;  // empty: the list in the scan's order
  if (settings.sort_by_distance &&
      sort_and_show(centre, list, &distances, &order) == CommandEnd::fatal) {
    return CommandEnd::fatal;
  }
  press_return();
  output_menu(centre, list, order, radius);
  return CommandEnd::done;
}
