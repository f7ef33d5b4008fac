// The main menu: two blank lines, the banner, the four commands in two
// columns and the choice prompt.
#pragma once

// Returns the choice 0 to 4 (0 also when standard input has ended).
int main_menu();

// Runs the program: start-up, then the main menu loop until choice 0.
// Returns the exit status.
int run_velmoran();
