// Names with letters outside ASCII spelled in ASCII, as the gazetteer holds
// them ("Ynys Môn" becomes "Ynys Mon"), through ICU's "Any-Latin;
// Latin-ASCII". ICU is big and slow to load, so it sits in a module of its
// own (velmoran-icu.so) that is loaded only when a text holds a byte
// outside ASCII: the commands and names that never meet one never load it.
#pragma once

#include <string>

enum class Spelling {
  ascii,           // the text was ASCII already: copied as it is
  transliterated,  // spelled in ASCII
  not_utf8,        // bytes outside ASCII that are not UTF-8
  not_ascii,       // still not ASCII after transliteration (a symbol, say)
  unavailable,     // the module or ICU could not be used: see the error
};

// The loaded module and its open transliterator, for as many texts as the
// caller has; released when destroyed. Loads nothing until it meets a text
// outside ASCII.
struct AsciiSpeller {
  void* module = nullptr;
  void* transliterator = nullptr;
  void* spell_function = nullptr;
  void* close_function = nullptr;
  std::string load_error;  // once loading failed, the reason, kept

  AsciiSpeller() = default;
  ~AsciiSpeller();
  AsciiSpeller(const AsciiSpeller&) = delete;
  AsciiSpeller& operator=(const AsciiSpeller&) = delete;
};

// True when every byte of `text` is below 0x80.
bool is_ascii(const std::string& text);

// Spells the UTF-8 `text` in ASCII into `ascii`. For not_ascii, `ascii`
// holds the transliteration with what is left outside ASCII; for
// unavailable, `error` says why.
Spelling spell_in_ascii(AsciiSpeller* speller, const std::string& text,
                        std::string* ascii, std::string* error);
