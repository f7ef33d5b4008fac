/*
 * Turns the text of a name, radius, county code or pick number into the value that a search works
 * with. The readers that can refuse a value return false and write their result only on success,
 * so a caller's earlier value survives a failure. Names go through the speller and then
 * upper-casing; numbers are parsed and then held to whole_argument. The pick reader alone gives no
 * message when it refuses.
 */
#include "answers/answer_values.h"

#include <cmath>
#include <cstring>

#include "base/number_format.h"
#include "base/number_text.h"
#include "search/matchers.h"
#include "texts/heading_text.h"
#include "texts/shown_text.h"
#include "transliteration/ascii_spelling.h"

namespace {

// The program's own reading of numbers, which must take the whole argument
// here: no blanks around it.
bool whole_argument(const char* text, size_t used) {
  // If the parser stops after the 5 of "5km", used is 1 against a length of 3 and the value is
  // refused.
  return text[0] != '\0' && !is_blank(text[0]) && used == std::strlen(text);
}

}  // namespace

std::string quoted(const std::string& text) {
  return "'" + shown_text(text) + "'";
}

bool pick_number(const char* text, long* pick) {
  int32_t value = 0;
  size_t used = 0;
  if (!parse_whole_number(text, std::strlen(text), &value, &used) ||
      !whole_argument(text, used) || value < 1) {
    return false;
  }
  *pick = value;
  return true;
}

std::string county_code(const std::string& text) {
  std::string county = text;
  // Works in place on the copy, so the caller's text is left as it was.
  upcase(county.data());
  return county;
}

bool name_query(const std::string& name, std::string* query, std::string* error,
                AsciiSpeller* speller) {
  if (name.empty()) {
    *error = "an empty NAME names no parish";
    return false;
  }
  // Spelled as the build spells the names it stores.
  AsciiSpeller own_speller;
  std::string ascii;
  std::string reason;
  switch (spell_in_ascii(speller != nullptr ? speller : &own_speller, name,
                         &ascii, &reason)) {
    case Spelling::ascii:
    case Spelling::transliterated:
      break;
    case Spelling::not_utf8:
      *error = "NAME " + quoted(name) + " is not UTF-8";
      return false;
    case Spelling::not_ascii:
      *error = "NAME " + quoted(name) +
               " has characters without an ASCII "
               "spelling, which no parish name holds";
      return false;
    case Spelling::unavailable:
      *error = "NAME " + quoted(name) +
               " has letters outside ASCII, which cannot be spelled in ASCII "
               "here: " +
               reason;
      return false;
  }
  // Measured after spelling, since transliteration can change the length and the spelled form is
  // what is searched for.
  if (ascii.size() > static_cast<size_t>(MAX_QUERY_LENGTH)) {
    *error = "NAME " + quoted(ascii.substr(0, 40)) +
             "... is longer than 99 characters";
    return false;
  }
  *query = ascii;
  upcase(query->data());
  return true;
}

bool read_radius(const std::string& radius, Unit unit, double widest_km,
                 Radius* value, std::string* error) {
  double given = 0;
  size_t used = 0;
  // As the program's distance prompt reads it.
  if (!parse_decimal_number(radius.c_str(), &given, &used) ||
      !whole_argument(radius.c_str(), used) || !(given > 0)) {
    *error = "RADIUS " + quoted(radius) + ": not a distance greater than 0";
    return false;
  }
  double km = units_to_km(given, unit);
  // Written as a negated comparison so that a NaN is refused too. For a width of 434.96 units the
  // message says 434.9; rounding to 435.0 would name a radius that is itself refused.
  if (!(km <= widest_km)) {
    // The width in the unit of the radius, to a tenth below, so that the
    // number said is itself taken.
    double most = std::floor(km_to_units(widest_km, unit) * 10) / 10;
    *error = "RADIUS " + quoted(radius) + ": more than " +
             std::string(trimmed_number(most, 1).text()) + " " +
             unit_label(unit) + ", the width of the grid";
    return false;
  }
  value->given = given;
  value->km = km;
  return true;
}
