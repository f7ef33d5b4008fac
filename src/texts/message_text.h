// Pieces of messages about files and records: counted nouns ("1 record",
// "2 records") and field texts with their unprintable bytes escaped.
#pragma once

#include <string>

// "Error reading FILE: reason\n": a read of one of the program's data files
// that failed with `error_number`.
std::string read_error_line(const char* file, int error_number);

// "1 record", "2 records": `count` and the noun that fits it.
std::string counted(long count, const char* one, const char* many);

// `text` with bytes outside printable ASCII written as \xNN, for messages.
std::string printable(const std::string& text);

// Index of the first NUL or control byte (below 32, or 127) of `text`, or -1.
long first_control_byte(const char* text, long length);
