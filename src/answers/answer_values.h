// The values of a question, read from text as the tool's command line and a
// web request give them: a name, a radius, a county code and a pick number.
// Each reader checks its value whole and says what is wrong with it.
#pragma once

#include <string>

#include "distance/units.h"
#include "transliteration/ascii_spelling.h"

// How one name is narrowed to one parish: by county code, then by number.
struct NameChoice {
  std::string county;  // upper-cased; empty for any county
  long pick = 0;       // 1 for the first candidate ...; 0 for none
};

// The name as the search compares it: spelled in ASCII as the build spells
// names (through `speller`, or one of its own when null) and upper-cased.
// False with the message in `error` when it is empty, longer than
// MAX_QUERY_LENGTH or cannot be spelled in ASCII.
bool name_query(const std::string& name, std::string* query, std::string* error,
                AsciiSpeller* speller = nullptr);

// A radius as it was given, in its unit, and in km.
struct Radius {
  double given = 0;
  double km = 0;
};

// The radius given in `unit`. False with the message in `error` unless it is
// a number greater than 0 whose kilometres are at most `widest_km`, the
// width of the grid (grid_width.h): a wider one takes in nothing more, and
// no answer could write it whole.
bool read_radius(const std::string& radius, Unit unit, double widest_km,
                 Radius* value, std::string* error);

// A pick number: a whole number from 1 up, with nothing around it.
bool pick_number(const char* text, long* pick);

// A county code as the records hold it: upper-cased.
std::string county_code(const std::string& text);

// `text` in single quotes, for messages.
std::string quoted(const std::string& text);
