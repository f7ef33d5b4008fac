// JSON texts written piece by piece into a row being made: strings escaped,
// numbers in their shortest form, so that the JSON and GeoJSON writers can
// write each parish as soon as it is made instead of building a document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Appends `text` as a JSON string in double quotes: the quote, the backslash
// and the control characters escaped (\b \f \n \r \t, other C0 controls,
// DEL and the C1 controls U+0080 to U+009F as \u00XX, so that no byte that
// a terminal obeys is written as it is), other UTF-8 kept as it is, and each
// byte that is not part of a UTF-8 sequence written as U+FFFD, so that the
// text is always valid JSON.
void append_json_string(std::string* out, std::string_view text);

// Appends `value` rounded to `places` decimal places (0 to 6), in the
// shortest form that reads back as that rounded value, with ".0" on a whole
// number (10.0, 16.09, -2.5, 1e-05); null for infinity and NaN, which JSON
// cannot write.
void append_json_number(std::string* out, double value, int places);

// Appends `value` unrounded, in the shortest form that reads back exactly
// as it (a value as it was given: 1e+17, 12.345); null as above.
void append_json_shortest(std::string* out, double value);

void append_json_whole(std::string* out, int64_t value);
