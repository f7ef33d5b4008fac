// The "--- Press RETURN > " pause: waits for one key, blanks the prompt out
// and leaves the cursor at column 1 of the blank row.
#pragma once

// Returns the low 8 bits of the key; 0 at once when standard input has ended.
int press_return();
