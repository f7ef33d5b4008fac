// Text in ANSI (Windows-1252) or UTF-16 read into UTF-8, and ANSEL's
// letters and marks composed, through ICU in a module loaded on first use
// (velmoran-charsets.so): a file in UTF-8 or ASCII never loads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class Conversion {
  converted,
  bad_bytes,    // bytes that are not of the set: see the offset
  unavailable,  // the module or ICU could not be used: see the error
};

// The loaded module and the converter open in it, released when destroyed.
// Loads nothing until the first conversion.
struct CharsetConverter {
  void* module = nullptr;
  void* converter = nullptr;
  std::string charset;  // the name the converter was opened for
  void* convert_function = nullptr;
  void* close_function = nullptr;
  void* compose_function = nullptr;
  std::string load_error;  // once loading failed, the reason, kept

  CharsetConverter() = default;
  ~CharsetConverter();
  CharsetConverter(const CharsetConverter&) = delete;
  CharsetConverter& operator=(const CharsetConverter&) = delete;
};

// Appends `bytes`, in the set ICU calls `charset`, to `utf8`. For
// bad_bytes, `bad` is the offset in `bytes` of the first byte not of the
// set; for unavailable, `error` says why.
Conversion convert_to_utf8(CharsetConverter* converter, const char* charset,
                           std::string_view bytes, std::string* utf8,
                           size_t* bad, std::string* error);

// `utf8` (valid UTF-8) in Normalization Form C, in place.
Conversion compose_utf8(CharsetConverter* converter, std::string* utf8,
                        std::string* error);
