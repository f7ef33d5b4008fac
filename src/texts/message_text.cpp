/*
 * Formats pieces of messages and finds control bytes in field texts; the functions share no state.
 */
#include "texts/message_text.h"

#include <cstdio>
#include <cstring>

std::string read_error_line(const char* file, int error_number) {
  return std::string("Error reading ") + file + ": " +
         std::strerror(error_number) + "\n";
}

std::string counted(long count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string printable(const std::string& text) {
  std::string shown;
  for (char byte : text) {
    // Unsigned, byte 0xC9 prints as \xC9; a negative char would widen to FFFFFFC9.
    auto c = static_cast<unsigned char>(byte);
    // The backslash is escaped too, as \x5C, so that \x1B in the result can only stand for a byte.
    if (c < 32 || c >= 127 || c == '\\') {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    } else {
      shown.push_back(static_cast<char>(c));
    }
  }
  return shown;
}

long first_control_byte(const char* text, long length) {
  for (long i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 32 || c == 127) return i;
  }
  return -1;
}
