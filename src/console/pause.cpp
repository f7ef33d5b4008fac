/*
 * Shows the prompt, waits for a key through the terminal module, then overprints the prompt's row
 * with blanks.
 */
#include "console/pause.h"

#include <cstdio>

#include "console/terminal.h"

namespace {

const char* const PAUSE_PROMPT = "--- Press RETURN > ";

}  // namespace

int press_return() {
  std::fputs(PAUSE_PROMPT, stdout);
  std::fflush(stdout);
  // The mask takes off the 256 that marks an extended key: cursor up, 256 + 72, comes back as 72.
  int key = read_key(PAUSE_PROMPT) & 0xFF;
  cursor_to_line_start();
  std::printf("%79s", " ");
  std::fflush(stdout);
  cursor_to_line_start();
  return key;
}
