// The English names of the countries of ISO 3166, as ICU gives them, for
// telling a place abroad from one of the gazetteer's. Through the ICU
// module, loaded on first use as the transliteration is.
#pragma once

#include <string>
#include <vector>

// Fills `names` with the English name of every ISO 3166 country ICU knows
// ("France", "United States", "United Kingdom"), in ICU's order. False, with
// the reason in `error`, when the module or ICU cannot be used.
bool english_country_names(std::vector<std::string>* names, std::string* error);
