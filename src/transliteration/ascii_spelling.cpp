/*
 * Spells a text in ASCII, turning to the ICU module only when is_ascii finds a byte outside ASCII.
 * The first such text makes load open the module, look up its three functions and open a
 * transliterator; all of these stay in the AsciiSpeller for later texts. A failure stays there
 * too, as load_error, and its destructor releases what was opened.
 */
#include "transliteration/ascii_spelling.h"

#include <dlfcn.h>

#include <vector>

#include "files/loaded_module.h"
#include "transliteration/icu_spelling.h"

namespace {

constexpr const char* MODULE_NAME = "velmoran-icu.so";

bool load(AsciiSpeller* speller) {
  if (speller->transliterator != nullptr) return true;
  // A failed load is not tried again: each later text outside ASCII gets the same reason.
  if (!speller->load_error.empty()) return false;
#ifndef VELMORAN_HAVE_ICU
  speller->load_error = "this velmoran-gazetteer was built without ICU";
  return false;
#endif
  std::string tried;
  speller->module = open_module(MODULE_NAME, &tried);
  if (speller->module == nullptr) {
    speller->load_error = "cannot load the transliteration module: " + tried;
    return false;
  }
  auto open = reinterpret_cast<SpellingOpen>(
      module_symbol(speller->module, "velmoran_spelling_open"));
  speller->spell_function =
      module_symbol(speller->module, "velmoran_spelling_spell");
  speller->close_function =
      module_symbol(speller->module, "velmoran_spelling_close");
  if (open == nullptr || speller->spell_function == nullptr ||
      speller->close_function == nullptr) {
    speller->load_error =
        std::string("the transliteration module lacks its functions: ") +
        MODULE_NAME;
    return false;
  }
  char reason[200] = "";
  speller->transliterator = open(reason, sizeof reason);
  if (speller->transliterator == nullptr) {
    speller->load_error = reason;
    return false;
  }
  return true;
}

}  // namespace

AsciiSpeller::~AsciiSpeller() {
  // The transliterator goes first, since its close function lies in the module that dlclose may
  // unload. The module can be open without a transliterator, when a function was missing or ICU
  // refused to open.
  if (transliterator != nullptr) {
    reinterpret_cast<SpellingClose>(close_function)(transliterator);
  }
  if (module != nullptr) dlclose(module);
}

bool is_ascii(const std::string& text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

Spelling spell_in_ascii(AsciiSpeller* speller, const std::string& text,
                        std::string* ascii, std::string* error) {
  if (is_ascii(text)) {
    *ascii = text;
    return Spelling::ascii;
  }
  if (!load(speller)) {
    *error = speller->load_error;
    return Spelling::unavailable;
  }
  auto spell = reinterpret_cast<SpellingSpell>(speller->spell_function);
  // A first guess at the room: 9 bytes of text get 52.
  std::vector<char> out(text.size() * 4 + 16);
  size_t length = 0;
  int result = spell(speller->transliterator, text.data(), text.size(),
                     out.data(), out.size(), &length);
  // The module has put the size it needs in length, so one more call with that much room is
  // enough.
  if (result == SPELLING_TOO_LONG) {
    out.resize(length);
    result = spell(speller->transliterator, text.data(), text.size(),
                   out.data(), out.size(), &length);
  }
  // Neither ascii nor error is set on this path.
  if (result == SPELLING_NOT_UTF8) return Spelling::not_utf8;
  if (result != SPELLED) {
    *error = "ICU could not transliterate the text";
    return Spelling::unavailable;
  }
  ascii->assign(out.data(), length);
  return is_ascii(*ascii) ? Spelling::transliterated : Spelling::not_ascii;
}
