#include "distance/radius_scan.h"

#include <cstdio>

#include "app/settings.h"
#include "distance/grid_distance.h"
#include "gazetteer/gazetteer_file.h"
#include "gazetteer/table.h"

ParishList scan_radius(char* batch_buffer, const Parish& centre,
                       double radius) {
  bool pausing = settings.screen_scrolling != 0;
  int fd = open_gazetteer();
  if (fd < 0) fail_missing_gazetteer();
  print_table_header(stdout, DISTANCE);
  ListBuilder builder;
  Parish working;
  scan_gazetteer(fd, batch_buffer, &working, [&](const Parish& parish) {
    if (within_radius(parish, centre, radius) == 0) return true;
    double d = grid_distance(parish, centre);
    int key = print_table_row(stdout, DISTANCE, parish, 0, d,
                              builder.count == 0, pausing);
    if (pausing && key == 'c') pausing = false;
    append_parish(&builder, parish);
    return key != 'q';
  });
  print_table_footer(stdout, DISTANCE);
  close_gazetteer(fd);
  return builder.head;
}
