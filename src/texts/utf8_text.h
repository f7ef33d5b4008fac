// Texts for the formats that promise UTF-8 (JSON, GeoJSON, CSV) and for XML,
// whatever bytes a gazetteer or a command line holds: each byte that is not
// part of a valid UTF-8 sequence becomes U+FFFD, and so does each control
// character that the format cannot hold or escape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length of the well-formed UTF-8 sequence at `text[i]`, with its code
// point in `code`; 0, with `code` untouched, when there is none.
size_t sequence_at(std::string_view text, size_t i, uint32_t* code);

// `text` with each byte that does not belong to a well-formed UTF-8
// sequence (no overlong forms, no surrogates, nothing above U+10FFFF)
// written as U+FFFD.
std::string utf8_text(std::string_view text);

// The same, and also each control character that a terminal obeys and a
// CSV cell cannot escape: C0 controls but the tab, line feed and carriage
// return (which a quoted cell holds), DEL and C1 controls (U+0080 to
// U+009F).
std::string csv_text(std::string_view text);

// The same as utf8_text, and also each character that XML 1.0 does not allow or
// that a reader would take as a control: C0 controls (tab, LF and CR included,
// as they do not survive an attribute value), DEL, C1 controls, U+FFFE and
// U+FFFF. The result is character data, still to be escaped for markup.
std::string xml_text(std::string_view text);
