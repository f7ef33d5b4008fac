/*
 * Converts text to UTF-8 and composes it by calling functions in a module opened at run time. Both
 * public functions go through load, which keeps the module's handle and function pointers in the
 * caller's CharsetConverter. Conversion then goes through open_charset, which keeps one converter
 * open for the set last asked for. The destructor releases what these two opened.
 */
#include "gedcom/charset_conversion.h"

#include <dlfcn.h>

#include <vector>

#include "files/loaded_module.h"
#include "gedcom/icu_charsets.h"

namespace {

constexpr const char* MODULE_NAME = "velmoran-charsets.so";

// Returns at once when the module is loaded. A failure is kept in load_error and given again on
// later calls, without another try.
bool load(CharsetConverter* converter, std::string* error) {
  if (converter->module != nullptr) return true;
  if (converter->load_error.empty()) {
#ifndef VELMORAN_HAVE_ICU
    converter->load_error = "this program was built without ICU";
#else
    std::string tried;
    void* module = open_module(MODULE_NAME, &tried);
    if (module == nullptr) {
      converter->load_error = "cannot load the charset module: " + tried;
    } else {
      converter->convert_function =
          module_symbol(module, "velmoran_charset_to_utf8");
      converter->close_function =
          module_symbol(module, "velmoran_charset_close");
      converter->compose_function =
          module_symbol(module, "velmoran_charset_compose");
      // The open function is looked up here only to prove that it exists: it is not kept, and
      // open_charset, which looks it up again, relies on this check.
      if (module_symbol(module, "velmoran_charset_open") == nullptr ||
          converter->convert_function == nullptr ||
          converter->close_function == nullptr ||
          converter->compose_function == nullptr) {
        converter->load_error =
            std::string("the charset module lacks its functions: ") +
            MODULE_NAME;
        dlclose(module);
      } else {
        converter->module = module;
        return true;
      }
    }
#endif
  }
  *error = converter->load_error;
  return false;
}

bool open_charset(CharsetConverter* converter, const char* charset,
                  std::string* error) {
  if (!load(converter, error)) return false;
  // The charset field keeps the old name when a later open fails, so the pointer has to be tested
  // as well.
  if (converter->converter != nullptr && converter->charset == charset) {
    return true;
  }
  if (converter->converter != nullptr) {
    reinterpret_cast<CharsetClose>(converter->close_function)(
        converter->converter);
    // Cleared so that the destructor does not close it a second time if the open below fails.
    converter->converter = nullptr;
  }
  auto open = reinterpret_cast<CharsetOpen>(
      module_symbol(converter->module, "velmoran_charset_open"));
  char reason[200] = "";
  converter->converter = open(charset, reason, sizeof reason);
  if (converter->converter == nullptr) {
    *error = reason;
    return false;
  }
  converter->charset = charset;
  return true;
}

}  // namespace

CharsetConverter::~CharsetConverter() {
  // The close function is code in the module, so it has to run before dlclose.
  if (converter != nullptr) {
    reinterpret_cast<CharsetClose>(close_function)(converter);
  }
  if (module != nullptr) dlclose(module);
}

Conversion convert_to_utf8(CharsetConverter* converter, const char* charset,
                           std::string_view bytes, std::string* utf8,
                           size_t* bad, std::string* error) {
  if (!open_charset(converter, charset, error)) return Conversion::unavailable;
  auto convert = reinterpret_cast<CharsetToUtf8>(converter->convert_function);
  // Each byte of a one-byte set gives at most three bytes of UTF-8, each
  // pair of UTF-16 at most three too; converted in place at the end of
  // `utf8`, so that a whole file is not copied once more.
  bool two_byte = std::string_view(charset).starts_with("UTF-16");
  // 100 bytes of UTF-16 get 50 * 3 + 16 = 166 bytes of room, 100 bytes of a one-byte set 316.
  size_t room = (two_byte ? bytes.size() / 2 * 3 : bytes.size() * 3) + 16;
  size_t start = utf8->size();
  utf8->resize(start + room);
  size_t length = 0;
  int result = convert(converter->converter, bytes.data(), bytes.size(),
                       utf8->data() + start, room, &length, bad);
  // Cuts off the unused room, or on failure everything added, so that the text already in utf8
  // stays as it was.
  utf8->resize(result == CHARSET_CONVERTED ? start + length : start);
  if (result == CHARSET_BAD_BYTES) return Conversion::bad_bytes;
  if (result != CHARSET_CONVERTED) {
    *error = std::string("ICU could not convert the text from ") + charset;
    return Conversion::unavailable;
  }
  return Conversion::converted;
}

Conversion compose_utf8(CharsetConverter* converter, std::string* utf8,
                        std::string* error) {
  if (!load(converter, error)) return Conversion::unavailable;
  auto compose = reinterpret_cast<CharsetCompose>(converter->compose_function);
  // Composed into a buffer of its own, so that utf8 is unchanged when this fails.
  std::vector<char> out(utf8->size() * 3 + 16);
  size_t length = 0;
  if (compose(utf8->data(), utf8->size(), out.data(), out.size(), &length) !=
      CHARSET_CONVERTED) {
    *error = "ICU could not compose the text";
    return Conversion::unavailable;
  }
  utf8->assign(out.data(), length);
  return Conversion::converted;
}
