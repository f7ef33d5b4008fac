#include "app/chapman.h"

#include <sys/stat.h>

#include <cstdio>

#include "app/console_input.h"
#include "app/pause.h"
#include "app/settings.h"

void show_chapman_codes() {
  std::FILE* file = std::fopen(CHAPMAN_FILE, "r");
  // A directory opens for reading but cannot be read: it counts as missing.
  struct stat st;
  if (file != nullptr && ::fstat(fileno(file), &st) == 0 &&
      S_ISDIR(st.st_mode)) {
    std::fclose(file);
    file = nullptr;
  }
  if (file == nullptr) {
    std::fputs("\nError: cannot find file chapman.txt\n", stderr);
  } else {
    char line[LINE_BUFFER_SIZE];
    int counter = 1;
    std::fputs("\n", stdout);
    while (input_line(file, line) != nullptr) {
      std::printf("%s\n", line);
      if (settings.screen_scrolling) {
        if (counter % CHAPMAN_PAGE_LINES == 0) press_return();
        ++counter;
      }
    }
    std::fclose(file);
  }
  press_return();
}
