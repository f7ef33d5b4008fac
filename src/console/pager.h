// Screen paging of a table as it is printed: the page length, the count of
// rows on the page, and the pause after each screenful, with the meanings
// that the keys typed at a pause have for the table being printed.
#pragma once

// What the keys typed at a pause mean for a table.
enum class PagerKeys {
  none,              // any key goes on (the run of an indexed search)
  stop_pausing_s,    // "s" stops pausing (a sequential search)
  stop_pausing_c_q,  // "c" stops pausing, "q" ends the table after the row
};

struct Pager {
  bool pausing;
  PagerKeys keys;
  int rows_on_page = 0;
  bool quit = false;  // "q" was typed: the row being printed is the last
};

Pager start_pager(bool pausing, PagerKeys keys);

// Called before each row: when the page is full (more rows on it than the
// screen's rows less 5), pauses while pausing is on and starts a new page.
// Returns false when the user asked the table to end after this row.
bool pager_next_row(Pager* pager);
