// The tables that place texts are read with: which words name a county, a
// country of the gazetteer or another country, and which spellings of a
// name are one (SAINT and ST, hyphens and spaces, ...). Read from the text
// of data/place-names.tsv and data/chapman-codes.tsv.
#pragma once

#include <map>
#include <string>
#include <vector>

// A name in the one spelling that names are compared in: its words in
// upper case, each spelled as the table's pairs say, closed up.
struct PlaceSpellings {
  // Whole words spelled otherwise ("SAINT" -> "ST").
  std::map<std::string, std::string, std::less<>> words;
  // Characters that part words as a space does ('-', '.').
  std::string breaks;
  // Characters left out ('\'').
  std::string drops;
};

struct PlaceTables {
  PlaceSpellings spellings;
  // Keys (in the one spelling) of the forms that name counties, to the
  // Chapman codes they mean: "SOMERSETSHIRE" -> {"SOM"}, "YORKSHIRE" ->
  // {"YKS", "ERY", "NRY", "WRY"}.
  std::map<std::string, std::vector<std::string>, std::less<>> counties;
  // Keys of the forms that name the gazetteer's countries, to the country
  // codes: "ENGLAND" -> {"ENG"}, "UK" -> {"ENG", "WLS", "SCT"}.
  std::map<std::string, std::vector<std::string>, std::less<>> countries;
  // Keys of the names of other countries ("USA", "FRANCE").
  std::map<std::string, bool, std::less<>> outside;
};

// `text` in the one spelling of `spellings`: upper case; letters and digits
// make words; break characters and blanks part them; drop characters go;
// any other character is a word of its own ("&"); each word spelled as the
// table says; the words closed up ("St. Mary-le-Bow" -> "STMARYLEBOW").
// `text` is ASCII (transliterated already); bytes outside it part words.
std::string spelling_key(const PlaceSpellings& spellings,
                         const std::string& text);

// Upper case, blanks trimmed and runs of them closed up: the key of an
// exact match.
std::string exact_key(const std::string& text);

// Reads the place-name table into `tables`: spellings, county and country
// forms, the names of other countries. False with the reason ("line N:
// ...") in `error`.
bool parse_place_names(const std::string& text, PlaceTables* tables,
                       std::string* error);

// Adds the counties of the county table (tab-separated, with a header that
// names "code", "name", "nation" and "type"): each historic county by its
// code and its name, each nation by its code and name as a country. Modern
// counties and regions are left out, so that a part naming one is passed
// over. False with the reason in `error`.
bool add_county_table(const std::string& text, PlaceTables* tables,
                      std::string* error);

// Adds the names of other countries, as `names` gives them (one a line).
void add_outside_names(const std::string& names, PlaceTables* tables);
