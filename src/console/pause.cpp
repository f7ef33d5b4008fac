#include "console/pause.h"

#include <cstdio>

#include "console/terminal.h"

int press_return() {
  std::printf("--- Press RETURN > ");
  std::fflush(stdout);
  int key = read_key() & 0xFF;
  cursor_to_line_start();
  std::printf("%79s", " ");
  std::fflush(stdout);
  cursor_to_line_start();
  return key;
}
