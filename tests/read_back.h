// Checks that the tests and the fuzz targets share on what the programs
// write: whether expat reads a text as well-formed XML, and whether a text
// keeps every control byte off a terminal.
#pragma once

#include <expat.h>

#include <string>

inline bool expat_accepts(const std::string& xml) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) ==
            XML_STATUS_OK;
  XML_ParserFree(parser);
  return ok;
}

// No byte below 0x20 but the line feed and those `allowed`, no DEL, no C1
// control (C2 80 to C2 9F). The program's own screens hold the CR with
// which its pause erases itself and the tabs of the Chapman list.
inline bool safe_for_a_terminal(const std::string& text,
                                const std::string& allowed = "") {
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' ||
        (c != 0 && allowed.find(static_cast<char>(c)) != std::string::npos)) {
      continue;
    }
    if (c < 0x20 || c == 0x7F) return false;
    if (c == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      return false;
    }
  }
  return true;
}
