#include "console/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr int DEFAULT_ROWS = 25;
// How long to wait after ESC for the rest of an escape sequence: long enough
// for a terminal's burst, short enough that a lone ESC feels immediate.
constexpr int ESCAPE_WAIT_MS = 40;
constexpr int KEY_EXTENDED = 256;

// The modes to restore; valid while a keystroke is being read.
struct termios saved_modes;
volatile sig_atomic_t modes_saved = 0;

const int RESTORED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The terminals whose window gives the page length, and what it last said.
int window_fds[3];
int window_fd_count = -1;  // not looked for yet
int known_rows = DEFAULT_ROWS;
volatile sig_atomic_t window_changed = 1;
struct sigaction previous_actions[3];

void restore_and_reraise(int sig) {
  if (modes_saved) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  signal(sig, SIG_DFL);
  raise(sig);
}

// Switches the terminal to single unechoed keystrokes without discarding any
// typed-ahead input (TCSANOW, not TCSAFLUSH).
bool enter_key_mode() {
  if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return false;
  struct termios raw = saved_modes;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  struct sigaction action = {};
  action.sa_handler = restore_and_reraise;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < 3; ++i) {
    sigaction(RESTORED_SIGNALS[i], &action, &previous_actions[i]);
  }
  modes_saved = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) {
    modes_saved = 0;
    for (int i = 0; i < 3; ++i) {
      sigaction(RESTORED_SIGNALS[i], &previous_actions[i], nullptr);
    }
    return false;
  }
  return true;
}

void leave_key_mode() {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  modes_saved = 0;
  for (int i = 0; i < 3; ++i) {
    sigaction(RESTORED_SIGNALS[i], &previous_actions[i], nullptr);
  }
}

// The next byte of the keystroke if it arrives within the escape wait;
// EOF otherwise.
int next_byte_soon() {
  struct pollfd pfd = {STDIN_FILENO, POLLIN, 0};
  int ready;
  do {
    ready = poll(&pfd, 1, ESCAPE_WAIT_MS);
  } while (ready < 0 && errno == EINTR);
  if (ready <= 0) return EOF;
  return std::getc(stdin);
}

int scan_code_for_final(int final) {
  switch (final) {
    case 'A':
      return 72;  // up
    case 'B':
      return 80;  // down
    case 'C':
      return 77;  // right
    case 'D':
      return 75;  // left
    case 'H':
      return 71;  // home
    case 'F':
      return 79;  // end
    case 'P':
      return 59;  // F1
    case 'Q':
      return 60;  // F2
    case 'R':
      return 61;  // F3
    case 'S':
      return 62;  // F4
    default:
      return 0;
  }
}

// Scan codes of the keys that send ESC [ number ~, by that number: home,
// insert, delete, end, page up, page down, F1 to F12.
constexpr int NUMBERED_KEY_CODES[] = {0,  71, 82, 83, 79, 73,  81, 71, 79,
                                      0,  0,  59, 60, 61, 62,  63, 0,  64,
                                      65, 66, 67, 68, 0,  133, 134};

int scan_code_for_number(int number) {
  constexpr int count =
      sizeof NUMBERED_KEY_CODES / sizeof NUMBERED_KEY_CODES[0];
  return number >= 0 && number < count ? NUMBERED_KEY_CODES[number] : 0;
}

// Reads the rest of a sequence that began with ESC and codes the key.
int read_escape_sequence() {
  int c = next_byte_soon();
  if (c == EOF) return 27;  // a lone ESC
  if (c == 'O') {
    int final = next_byte_soon();
    int code = final == EOF ? 0 : scan_code_for_final(final);
    return KEY_EXTENDED + code;
  }
  if (c != '[') return KEY_EXTENDED;  // ESC and a key: consumed together
  int number = 0;
  bool first_parameter = true;
  for (;;) {
    int b = next_byte_soon();
    if (b == EOF) return KEY_EXTENDED;
    if (b >= 0x40 && b <= 0x7e) {  // the final byte ends the sequence
      int code =
          b == '~' ? scan_code_for_number(number) : scan_code_for_final(b);
      return KEY_EXTENDED + code;
    }
    if (b == ';') first_parameter = false;
    if (first_parameter && b >= '0' && b <= '9') {
      number = number * 10 + (b - '0');
      if (number > 1000) number = 1000;
    }
  }
}

int read_terminal_key() {
  if (!enter_key_mode()) return 0;
  int c = std::getc(stdin);
  int key;
  if (c == EOF) {
    key = 0;
  } else if (c == 27) {
    key = read_escape_sequence();
  } else if (c == '\n' || c == '\r') {
    key = KEY_RETURN;
  } else {
    key = c;
    // The rest of a multi-byte character belongs to the same key.
    if (c >= 0xc0) {
      int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1;
      for (; more > 0; --more) {
        int b = next_byte_soon();
        if (b == EOF) break;
        if ((b & 0xc0) != 0x80) {
          std::ungetc(b, stdin);
          break;
        }
      }
    }
  }
  leave_key_mode();
  return key;
}

void note_window_change(int) { window_changed = 1; }

// Finds the terminals among standard output, input and error, in that order
// of preference, and starts listening for changes of their window size.
void find_window_fds() {
  const int fds[] = {STDOUT_FILENO, STDIN_FILENO, STDERR_FILENO};
  window_fd_count = 0;
  for (int fd : fds) {
    if (isatty(fd)) window_fds[window_fd_count++] = fd;
  }
  if (window_fd_count == 0) return;
  struct sigaction action = {};
  action.sa_handler = note_window_change;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGWINCH, &action, nullptr);
}

int read_line_key() {
  int c = std::getc(stdin);
  if (c == EOF) return 0;
  int key = (c == '\n' || c == '\r') ? KEY_RETURN : c;
  while (c != '\n' && c != EOF) c = std::getc(stdin);
  return key;
}

}  // namespace

void terminal_setup() {
  if (isatty(STDIN_FILENO)) std::setvbuf(stdin, nullptr, _IONBF, 0);
}

int screen_rows() {
  // Which of the streams are terminals is asked once; a terminal's window
  // size once, and again only after it has changed (SIGWINCH), so that a
  // long table costs no system call per row.
  if (window_fd_count < 0) find_window_fds();
  if (window_fd_count == 0) return DEFAULT_ROWS;
  if (window_changed) {
    window_changed = 0;
    known_rows = DEFAULT_ROWS;
    for (int i = 0; i < window_fd_count; ++i) {
      struct winsize ws;
      if (ioctl(window_fds[i], TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) {
        known_rows = ws.ws_row;
        break;
      }
    }
  }
  return known_rows;
}

void forget_screen_size() {
  window_fd_count = -1;
  window_changed = 1;
}

int read_key() {
  if (isatty(STDIN_FILENO)) return read_terminal_key();
  return read_line_key();
}

void cursor_to_line_start() { std::fputc('\r', stdout); }
