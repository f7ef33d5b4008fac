// The five-line banner at the top of the main menu and of every report file.
#pragma once

#include <cstdio>

// Writes the banner to `stream` without flushing it.
void print_banner(std::FILE* stream);
