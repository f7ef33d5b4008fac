#include "app/chapman.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "app/settings.h"
#include "base/data_file.h"
#include "console/input.h"
#include "console/pause.h"
#include "files/standard_output.h"
#include "texts/message_text.h"
#include "texts/shown_text.h"

namespace {

// chapman.txt as a text stream; null when it cannot be opened or is not a
// regular file (a directory opens but cannot be read).
std::FILE* open_chapman_file() {
  int fd = open_data_file(CHAPMAN_FILE);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "r");
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

void show_chapman_codes() {
  std::FILE* file = open_chapman_file();
  if (file == nullptr) {
    print_error("%s", "\nError: cannot find file chapman.txt\n");
  } else {
    char line[LINE_BUFFER_SIZE];
    char shown[LINE_BUFFER_SIZE + 1];
    int counter = 1;
    std::fputs("\n", stdout);
    for (;;) {
      errno = 0;
      long length = input_line_length(file, line);
      if (length < 0) break;
      // A file from elsewhere: its tabs line the codes up, its other
      // control bytes are not for the terminal.
      char* end = copy_shown(shown, line, static_cast<size_t>(length), true);
      *end++ = '\n';
      std::fwrite(shown, 1, static_cast<size_t>(end - shown), stdout);
      if (settings.screen_scrolling) {
        if (counter % CHAPMAN_PAGE_LINES == 0) press_return();
        ++counter;
      }
    }
    // A read that failed ends the list as the end of the file does, but is
    // not taken for it.
    if (std::ferror(file)) {
      print_error(
          "%s",
          read_error_line(CHAPMAN_FILE, errno != 0 ? errno : EIO).c_str());
    }
    std::fclose(file);
  }
  press_return();
}
