// Country names from ICU's locale data, for the ICU module.
#include "icu_countries.h"

#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <string>

extern "C" int velmoran_country_names(char* out, size_t out_size,
                                      size_t* out_length) {
  std::string names;
  for (const char* const* code = uloc_getISOCountries(); *code != nullptr;
       ++code) {
    // A locale of the country alone ("_FR") has the country's display name.
    std::string locale = std::string("_") + *code;
    UChar name[200];
    UErrorCode status = U_ZERO_ERROR;
    int32_t units =
        uloc_getDisplayCountry(locale.c_str(), "en", name, 200, &status);
    if (U_FAILURE(status) || units <= 0) continue;
    char utf8[800];
    int32_t bytes = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &bytes, name, units, &status);
    if (U_FAILURE(status)) return 2;
    names.append(utf8, static_cast<size_t>(bytes));
    names += '\n';
  }
  *out_length = names.size();
  if (names.size() > out_size) return 1;
  names.copy(out, names.size());
  return 0;
}
