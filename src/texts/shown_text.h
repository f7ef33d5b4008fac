// The bytes of a text from a file or a command line as they may be shown on
// a terminal, in a report or in a message: no byte that a terminal obeys
// instead of showing reaches it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Whether `text[i]` starts C2 80 to C2 9F, the UTF-8 form of U+0080 to
// U+009F, which a terminal in UTF-8 mode obeys as it does the C0 controls.
bool starts_c1_control(const char* text, size_t length, size_t i);

// Copies `length` bytes of `text` to `out` (room for `length` bytes), each
// C0 control byte (0x00-0x1F), DEL (0x7F) and each byte of a two-byte UTF-8
// C1 control (C2 80 to C2 9F) written as '?'; a tab stays a tab when
// `keep_tabs`. Other bytes, those of legacy accented letters among them,
// stay as they are. Returns the end of what it wrote.
char* copy_shown(char* out, const char* text, size_t length,
                 bool keep_tabs = false);

// Copies a text field of a decoded record, `width` bytes wide, by the same
// rule: where a NUL in the record cut the field short, a '?' for the NUL and
// spaces for the rest of it, which reads as empty, so that the field keeps
// the width that lines up a table. Returns the end of what it wrote (room
// for `width` bytes).
char* copy_shown_field(char* out, const char* field, size_t width);

// `text` by the same rule.
std::string shown_text(std::string_view text, bool keep_tabs = false);
