// The Chapman code list: chapman.txt in the current directory, shown line by
// line with a pause after every CHAPMAN_PAGE_LINES lines.
#pragma once

constexpr const char* CHAPMAN_FILE = "chapman.txt";
constexpr int CHAPMAN_PAGE_LINES = 23;

void show_chapman_codes();
