// The one module that knows the terminal: termios for single unechoed
// keystrokes, the window's row count, the cursor's return to column 1, and
// the signals that must not leave the terminal in no-echo mode.
#pragma once

constexpr int KEY_RETURN = 13;

// Prepares standard input at start-up. When it is a terminal, stdin is made
// unbuffered so that a key read after a line never finds its bytes hidden
// in a buffer, and typed-ahead input stays in order. SIGXFSZ is ignored, so
// that a file that meets the size limit gives a failed write. From now on
// every other signal that ends the program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE ...: see ending_signals in files/temp_file.h) removes
// the temporary file of a file being written whole before it ends the
// program by that signal.
void terminal_setup();

// The number of text rows of the terminal on standard output, else standard
// input, else standard error, as it is now (a resize counts at once); 25
// when none of them is a terminal that knows its size.
int screen_rows();

// Forgets which standard streams are terminals and what their windows said,
// so that the next screen_rows asks again: for a process that has just
// moved its standard streams elsewhere.
void forget_screen_size();

// One key. From a terminal: one keystroke, unechoed, without RETURN; RETURN
// is 13, an escape sequence is consumed whole and coded as 256 plus the PC
// scan code where one is known, else 256; a lone ESC is 27. From a pipe or a
// file: the first byte of the next line (13 for an empty line), the rest of
// the line discarded. 0 at once when standard input has ended.
// While a terminal key is awaited, a signal that ends the program gives the
// terminal its modes back first; a stop (Ctrl-Z) gives them back for the
// time stopped, and on continuing the keystroke modes are taken up again and
// `prompt`, when given, is written again.
int read_key(const char* prompt = nullptr);

// Moves the cursor to column 1 of its row (a carriage return).
void cursor_to_line_start();
