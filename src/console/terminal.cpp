#include "console/terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/standard_streams.h"
#include "files/temp_file.h"
#include "texts/utf8_text.h"

namespace {

constexpr int DEFAULT_ROWS = 25;
// How long to wait after ESC for the rest of an escape sequence: long enough
// for a terminal's burst, short enough that a lone ESC feels immediate.
constexpr int ESCAPE_WAIT_MS = 40;
constexpr int KEY_EXTENDED = 256;

// The modes to restore; valid while a keystroke is being read.
struct termios saved_modes;
// The single-keystroke modes of that read, taken up again after a stop.
struct termios key_modes;
volatile sig_atomic_t modes_saved = 0;
// The prompt of the read, written again when the program is continued.
const char* resume_prompt = nullptr;
std::size_t resume_prompt_length = 0;

// The actions that a keystroke read replaces, by signal number: those of
// the signals that end the program (the terminal gets its modes back
// first), and of the stop and continue of job control.
struct sigaction previous_actions[NSIG];

// The terminals whose window gives the page length, and what it last said.
int window_fds[3];
int window_fd_count = -1;  // not looked for yet
int known_rows = DEFAULT_ROWS;
volatile sig_atomic_t window_changed = 1;

// The signals that end the program remove the temporary file of a report
// being written, at any time, and give a keystroke read's modes back: every
// ending signal but SIGXFSZ, which the program ignores.
sigset_t cleaned_up_signals() {
  sigset_t set;
  ending_signals(&set);
  sigdelset(&set, SIGXFSZ);
  return set;
}

void restore_and_reraise(int sig) {
  remove_temp_file_on_signal();
  if (modes_saved) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  signal(sig, SIG_DFL);
  raise(sig);
}

// The shell gets the modes it gave while the program is stopped.
void stop_with_saved_modes(int sig) {
  int saved_errno = errno;
  if (modes_saved) tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  signal(sig, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, sig);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(sig);
  // Continued: the stop waits for the next one.
  struct sigaction action = {};
  action.sa_handler = stop_with_saved_modes;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  errno = saved_errno;
}

// Back from a stop: the keystroke modes again, and the prompt that the
// shell's lines have pushed away.
void resume_key_mode(int) {
  int saved_errno = errno;
  if (modes_saved) {
    tcsetattr(STDIN_FILENO, TCSANOW, &key_modes);
    if (resume_prompt != nullptr) {
      ssize_t written =
          write(STDOUT_FILENO, resume_prompt, resume_prompt_length);
      (void)written;
    }
  }
  errno = saved_errno;
}

// Installs `handler` for `sig`, keeping what it replaces in `previous`; a
// signal that the program was started to ignore stays ignored.
void take_signal(int sig, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action = {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, previous);
  if (previous->sa_handler == SIG_IGN) sigaction(sig, previous, nullptr);
}

// Takes the signals that end the program, each with what it had kept in
// previous_actions.
void take_ending_signals() {
  sigset_t set = cleaned_up_signals();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&set, sig) == 1) {
      take_signal(sig, restore_and_reraise, &previous_actions[sig]);
    }
  }
}

void take_signals() {
  take_ending_signals();
  take_signal(SIGTSTP, stop_with_saved_modes, &previous_actions[SIGTSTP]);
  take_signal(SIGCONT, resume_key_mode, &previous_actions[SIGCONT]);
}

void give_signals_back() {
  sigset_t set = cleaned_up_signals();
  sigaddset(&set, SIGTSTP);
  sigaddset(&set, SIGCONT);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (sigismember(&set, sig) == 1) {
      sigaction(sig, &previous_actions[sig], nullptr);
    }
  }
}

// Switches the terminal to single unechoed keystrokes without discarding any
// typed-ahead input (TCSANOW, not TCSAFLUSH).
bool enter_key_mode(const char* prompt) {
  if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return false;
  key_modes = saved_modes;
  key_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  key_modes.c_cc[VMIN] = 1;
  key_modes.c_cc[VTIME] = 0;
  resume_prompt = prompt;
  resume_prompt_length = prompt != nullptr ? std::strlen(prompt) : 0;
  take_signals();
  modes_saved = 1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &key_modes) != 0) {
    modes_saved = 0;
    give_signals_back();
    return false;
  }
  return true;
}

void leave_key_mode() {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
  modes_saved = 0;
  give_signals_back();
  resume_prompt = nullptr;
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
  return standard_input_byte();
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

// The Linux console sends ESC [ [ and a letter for F1 to F5, A to E. Any
// other final byte there is a key without a known scan code: 256 alone, as
// for every other unknown sequence.
int scan_code_for_console_final(int final) {
  constexpr int F1 = 59;
  return final >= 'A' && final <= 'E' ? F1 + (final - 'A') : 0;
}

bool is_final_byte(int b) { return b >= 0x40 && b <= 0x7e; }

// Reads the byte after ESC [ [ and codes the key. A byte that cannot end the
// sequence is put back for the next read, as when the second [ alone ended
// it, so that nothing typed after the key is lost.
int read_console_function_key() {
  int final = next_byte_soon();
  if (final == EOF) return KEY_EXTENDED;
  if (!is_final_byte(final)) {
    std::ungetc(final, stdin);
    return KEY_EXTENDED;
  }
  return KEY_EXTENDED + scan_code_for_console_final(final);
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
  int b = next_byte_soon();
  // A second [ is no final byte here: it begins the console's F1 to F5.
  if (b == '[') return read_console_function_key();
  int number = 0;
  bool first_parameter = true;
  for (;; b = next_byte_soon()) {
    if (b == EOF) return KEY_EXTENDED;
    if (is_final_byte(b)) {  // the final byte ends the sequence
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

int read_terminal_key(const char* prompt) {
  if (!enter_key_mode(prompt)) return 0;
  int c = standard_input_byte();
  int key;
  if (c == EOF) {
    key = 0;
  } else if (c == 27) {
    key = read_escape_sequence();
  } else if (c == '\n' || c == '\r') {
    key = KEY_RETURN;
  } else {
    key = c;
    // The rest of a multi-byte character belongs to the same key, whose code
    // is the character's own where it fits in a byte, KEY_EXTENDED beyond.
    // A form that is not a character (cut short, overlong, so that no
    // spelling of a letter can pass for it, a surrogate, beyond Unicode)
    // keeps the first byte's code.
    if (c >= 0xc0) {
      std::string bytes(1, static_cast<char>(c));
      for (int more = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : 1; more > 0; --more) {
        int b = next_byte_soon();
        if (b == EOF) break;
        if ((b & 0xc0) != 0x80) {
          std::ungetc(b, stdin);
          break;
        }
        bytes += static_cast<char>(b);
      }
      uint32_t code = 0;
      if (sequence_at(bytes, 0, &code) == bytes.size()) {
        key = code < 256 ? static_cast<int>(code) : KEY_EXTENDED;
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
  int c = standard_input_byte();
  if (c == EOF) return 0;
  int key = (c == '\n' || c == '\r') ? KEY_RETURN : c;
  while (c != '\n' && c != EOF) c = standard_input_byte();
  return key;
}

}  // namespace

void terminal_setup() {
  if (isatty(STDIN_FILENO)) std::setvbuf(stdin, nullptr, _IONBF, 0);
  // A write beyond the file size limit then fails with EFBIG, which the
  // writer reports, instead of ending the program.
  signal(SIGXFSZ, SIG_IGN);
  take_ending_signals();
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

int read_key(const char* prompt) {
  if (isatty(STDIN_FILENO)) return read_terminal_key(prompt);
  return read_line_key();
}

void cursor_to_line_start() { std::fputc('\r', stdout); }
