#include "transliteration/country_names.h"

#include <vector>

#include "files/loaded_module.h"
#include "transliteration/icu_countries.h"

bool english_country_names(std::vector<std::string>* names,
                           std::string* error) {
#ifndef VELMORAN_HAVE_ICU
  *error = "this program was built without ICU";
  return false;
#endif
  std::string tried;
  void* module = open_module("velmoran-icu.so", &tried);
  if (module == nullptr) {
    *error = "cannot load the ICU module: " + tried;
    return false;
  }
  auto function = reinterpret_cast<CountryNamesFunction>(
      module_symbol(module, "velmoran_country_names"));
  if (function == nullptr) {
    *error = "the ICU module lacks its country names";
    return false;
  }
  // About 250 names of some 12 bytes: room for all of them at once, and
  // as much as ICU says it needs when that is not enough.
  std::vector<char> out(8192);
  size_t length = 0;
  int result = function(out.data(), out.size(), &length);
  if (result == 1) {
    out.resize(length);
    result = function(out.data(), out.size(), &length);
  }
  if (result != 0) {
    *error = "ICU could not give the country names";
    return false;
  }
  names->clear();
  size_t start = 0;
  for (size_t i = 0; i < length; ++i) {
    if (out[i] != '\n') continue;
    names->emplace_back(out.data() + start, i - start);
    start = i + 1;
  }
  return true;
}
