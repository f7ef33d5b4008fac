#include "app/surrounding.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/gazetteer_access.h"
#include "app/output_menu.h"
#include "app/search_dialogue.h"
#include "app/settings.h"
#include "console/input.h"
#include "console/pause.h"
#include "console/table.h"
#include "distance/distance_sort.h"
#include "distance/radius_scan.h"
#include "gazetteer/number_text.h"

namespace {

// The radius scan on the screen: every parish within the radius is printed
// as a distance row the moment it is found and collected with its distance.
// "c" at a pause stops pausing for this scan, "q" stops the scan after the
// current row.
void show_radius_scan(const Parish& centre, double radius,
                      std::vector<Parish>* list,
                      std::vector<double>* distances) {
  GazetteerReader reader;
  open_gazetteer_or_exit(&reader);
  // Room for every record at once: the pages that no parish fills are never
  // touched, while a list grown step by step would hold twice its size in
  // memory at its last step.
  size_t most = static_cast<size_t>(reader.record_count);
  list->reserve(most);
  distances->reserve(most);
  print_table_header(stdout, TableLayout::distance);
  Pager pager =
      start_pager(settings.screen_scrolling, PagerKeys::stop_pausing_c_q);
  scan_radius(&reader, centre, radius, [&](const Parish& parish, double d) {
    bool go_on = print_table_row(stdout, &pager, TableLayout::distance, parish,
                                 0, d, settings.distance_units);
    list->push_back(parish);
    distances->push_back(d);
    return go_on;
  });
  report_read_error(reader);
  print_table_footer(stdout, TableLayout::distance);
}

// Sorts the list by distance, showing its length and then the count of
// placed parishes.
void sort_with_progress(std::vector<Parish>* list,
                        std::vector<double>* distances) {
  std::printf("Number of parishes : %d\n", static_cast<int>(list->size()));
  if (!sort_list_by_distance(list, distances)) exit_out_of_memory();
  // The running count ("%4d" for each parish placed) is written in large
  // blocks, not number by number.
  std::string progress;
  char number[16];
  for (size_t placed = 1; placed <= list->size(); ++placed) {
    char* end = write_whole_number(number, static_cast<int32_t>(placed), 4);
    progress.append(number, static_cast<size_t>(end - number));
    if (progress.size() >= 65536) {
      std::fwrite(progress.data(), 1, progress.size(), stdout);
      progress.clear();
    }
  }
  progress += "\n";
  std::fwrite(progress.data(), 1, progress.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

void list_surrounding_parishes() {
  SearchType type;
  if (!search_menu(&type)) return;
  Parish centre;
  if (search_for_parish(&centre, type) != SearchOutcome::chosen) return;
  if (!centre.grid_known) {
    std::printf("\nNo grid position is known for this parish.\n");
    press_return();
    return;
  }
  double radius = ask_distance(settings.distance_units);
  if (!(radius > 0)) return;
  std::printf("\nParishes within %6.2f %s are :\n\n",
              km_to_units(radius, settings.distance_units),
              unit_label(settings.distance_units));
  std::vector<Parish> list;
  std::vector<double> distances;
  show_radius_scan(centre, radius, &list, &distances);
  if (settings.sort_by_distance) {
    std::printf("\nSorting...\n");
    sort_with_progress(&list, &distances);
    std::printf("Sorted!\n\n");
    print_parish_table(stdout, list, &centre, TableLayout::distance,
                       settings.distance_units, settings.screen_scrolling);
  }
  press_return();
  output_menu(centre, list, radius);
}
