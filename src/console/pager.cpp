#include "console/pager.h"

#include "console/pause.h"
#include "console/terminal.h"

Pager start_pager(bool pausing, PagerKeys keys) {
  Pager pager;
  pager.pausing = pausing;
  pager.keys = keys;
  return pager;
}

bool pager_next_row(Pager* pager) {
  // The window's size is asked at every row, so that a resize takes effect
  // at once; the terminal module keeps it cheap.
  if (pager->rows_on_page > screen_rows() - 5) {
    pager->rows_on_page = 0;
    if (pager->pausing) {
      int key = press_return();
      if (pager->keys == PagerKeys::stop_pausing_s && key == 's') {
        pager->pausing = false;
      } else if (pager->keys == PagerKeys::stop_pausing_c_q) {
        if (key == 'c') pager->pausing = false;
        if (key == 'q') pager->quit = true;
      }
    }
  }
  ++pager->rows_on_page;
  return !pager->quit;
}
